// Keeps the library non-empty while its folder fills up.
namespace tb {
int artAnchor() {
  return 0;
}
}  // namespace tb
