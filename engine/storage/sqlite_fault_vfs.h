#pragma once

namespace tb {

// The name of an SQLite file layer that passes everything to the platform's default one
// and acts out the current StorageFault (full disk, read-only folder). The preference
// store always opens through it; with no fault set it changes nothing.
const char* FaultVfsName();

}  // namespace tb
