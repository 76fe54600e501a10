/*
 * Builds tiny PNG and JPEG headers byte by byte and checks what ReadPictureHeader makes of them:
 * format and size for sound headers, nothing for cut or malformed ones. The two builders keep the
 * size fields at fixed places, ending at byte 24 for PNG and byte 26 for JPEG, so the tests can
 * change one byte by index or cut at an exact length.
 */
#include "engine/net/picture_header.h"

#include <gtest/gtest.h>

#include <vector>

namespace tb {
namespace {

std::vector<uint8_t> Png(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                            0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (uint32_t v : {w, h}) {
    // Big-endian, as PNG stores its numbers: 640 is 0x280 and goes out as 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
  }
  for (uint8_t rest : {8, 6, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD}) b.push_back(rest);  // + CRC
  return b;
}

// SOI, an APP0 segment, a DHT (which shares the SOF marker range), then the frame header.
std::vector<uint8_t> Jpeg(uint8_t sof, uint16_t w, uint16_t h) {
  // A segment's length counts its own two bytes, so 00 06 covers four bytes of payload and 00 04
  // covers two. The extra 0xFF before sof is a fill byte that the reader has to step over.
  std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J',  'F', 'I',  'F',  0xFF,
                            0xC4, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xFF, sof, 0x00, 0x0B, 0x08};
  // JPEG stores the height before the width; unequal sizes such as 300 by 200 show up a swap.
  b.push_back(static_cast<uint8_t>(h >> 8));
  b.push_back(static_cast<uint8_t>(h));
  b.push_back(static_cast<uint8_t>(w >> 8));
  b.push_back(static_cast<uint8_t>(w));
  for (uint8_t rest : {1, 1, 0x11, 0}) b.push_back(rest);
  return b;
}

TEST(PictureHeader, ReadsPngAndJpegSizes) {
  auto png = ReadPictureHeader(Png(640, 480));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->format, PictureFormat::Png);
  EXPECT_EQ(png->width, 640u);
  EXPECT_EQ(png->height, 480u);
  auto huge = ReadPictureHeader(Png(100000, 3));
  ASSERT_TRUE(huge);  // the caller's cap refuses it; the header itself is sound
  EXPECT_EQ(huge->width, 100000u);

  for (uint8_t sof : {0xC0, 0xC1, 0xC2, 0xC9}) {  // baseline, extended, progressive, arithmetic
    auto jpg = ReadPictureHeader(Jpeg(sof, 300, 200));
    ASSERT_TRUE(jpg) << int{sof};
    EXPECT_EQ(jpg->format, PictureFormat::Jpeg);
    EXPECT_EQ(jpg->width, 300u);
    EXPECT_EQ(jpg->height, 200u);
  }
}

TEST(PictureHeader, TruncatedAtAnyByteGivesNothing) {
  std::vector<uint8_t> png = Png(16, 16), jpg = Jpeg(0xC0, 16, 16);
  // Everything before the last size byte is needed; the bytes after it are not read.
  for (size_t n = 0; n < 24; ++n) {
    EXPECT_FALSE(ReadPictureHeader(std::span(png.data(), n))) << "png " << n;
  }
  for (size_t n = 0; n < 26; ++n) {
    EXPECT_FALSE(ReadPictureHeader(std::span(jpg.data(), n))) << "jpeg " << n;
  }
  EXPECT_TRUE(ReadPictureHeader(std::span(png.data(), 24)));
  EXPECT_TRUE(ReadPictureHeader(std::span(jpg.data(), 26)));
}

TEST(PictureHeader, MalformedHeadersGiveNothing) {
  std::vector<uint8_t> notIhdr = Png(4, 4);
  notIhdr[12] = 'g';  // first chunk must be IHDR
  std::vector<uint8_t> badLength = Png(4, 4);
  badLength[11] = 12;
  std::vector<uint8_t> scanFirst = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x00};
  std::vector<uint8_t> noMarker = {0xFF, 0xD8, 0x12, 0x34};
  // A length of 1 cannot even cover the two length bytes; the next vector claims 65535 bytes with
  // one byte left.
  std::vector<uint8_t> shortSegment = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01};
  std::vector<uint8_t> skipsPastEnd = {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xFF, 0x00};
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
  // PNG sizes stop at 2^31 - 1, so 0x80000000 is refused along with the zero sizes.
  for (const auto& bytes :
       {notIhdr, badLength, Png(0, 4), Png(4, 0), Png(0x80000000u, 1), Jpeg(0xC0, 0, 8),
        Jpeg(0xC0, 8, 0), scanFirst, noMarker, shortSegment, skipsPastEnd, gif}) {
    EXPECT_FALSE(ReadPictureHeader(bytes));
  }
}

}  // namespace
}  // namespace tb
