#define TB_DEFINE_TEST_RESOLVER
#include "tests/support/test_resolver.h"
