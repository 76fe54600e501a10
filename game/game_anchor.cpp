// Keeps the library non-empty while its folder fills up.
namespace tb {
int gameAnchor() {
  return 0;
}
}  // namespace tb
