#pragma once

#include <memory>
#include <string>

namespace tb {

// A shared library opened while the game runs rather than by the loader at start-up: the
// network is off by default, so most runs never need libcurl, and mapping it (and the
// libraries it pulls in) would cost every run.
// Closing the library unloads it, so anything bound from it must not outlive the object.
class SharedLibrary {
 public:
  // Null, with `*error` naming the file and the system's reason, when it does not load.
  static std::unique_ptr<SharedLibrary> Open(const std::string& file, std::string* error);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  const std::string& File() const { return _file; }

  // Points `fn` at the library's symbol `name`; false, with `*error` naming both, when the
  // library has no such symbol (a version too old for the game).
  template <class Fn>
  bool Bind(Fn*& fn, const char* name, std::string* error) const {
    fn = reinterpret_cast<Fn*>(Symbol(name, error));
    return fn != nullptr;
  }

 private:
  SharedLibrary(void* handle, std::string file) : _handle(handle), _file(std::move(file)) {}
  void* Symbol(const char* name, std::string* error) const;

  void* _handle;
  std::string _file;
};

// Binds a table of functions one after another and remembers the first failure, so a
// loader reads as a list of names.
class SymbolBinder {
 public:
  explicit SymbolBinder(const SharedLibrary& library) : _library(library) {}
  template <class Fn>
  void operator()(Fn*& fn, const char* name) {
    if (_error.empty()) _library.Bind(fn, name, &_error);
  }
  bool Ok() const { return _error.empty(); }
  const std::string& Error() const { return _error; }

 private:
  const SharedLibrary& _library;
  std::string _error;
};

// A table of a library's functions, bound once when first asked for and kept, with the
// library, for the rest of the run (threads it starts may use it until exit):
//   static const LibraryApi<CurlApi> curl("libcurl.so.4", [](SymbolBinder& bind, CurlApi& a) {
//     bind(a.easy_init, "curl_easy_init"); ...
//   });
template <class Api>
class LibraryApi {
 public:
  template <class BindAll>
  LibraryApi(const std::string& file, BindAll bindAll) {
    _library = SharedLibrary::Open(file, &_error);
    if (!_library) return;
    SymbolBinder binder(*_library);
    bindAll(binder, _api);
    if (!binder.Ok()) {
      _error = binder.Error();
      _library.reset();
    }
  }
  // Null, with `*error` saying why, when the library or one of its functions is missing.
  const Api* Get(std::string* error = nullptr) const {
    if (_library) return &_api;
    if (error) *error = _error;
    return nullptr;
  }

 private:
  Api _api{};
  std::unique_ptr<SharedLibrary> _library;
  std::string _error;
};

}  // namespace tb
