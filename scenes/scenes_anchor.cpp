// Keeps the library non-empty while its folder fills up.
namespace tb {
int scenesAnchor() {
  return 0;
}
}  // namespace tb
