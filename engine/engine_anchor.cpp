// Keeps the library non-empty while its folder fills up.
namespace tb {
int engineAnchor() {
  return 0;
}
}  // namespace tb
