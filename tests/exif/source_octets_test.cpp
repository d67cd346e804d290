// SPDX-License-Identifier: GPL-3.0-or-later
// The one byte source: reads at positions a crafted file can name (up to 2^64 - 1) give
// "absent", never a byte past the end; a file is read by position, never blocks on a named pipe,
// and gives fewer bytes once it has shrunk.
#include "exif/source_octets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/aides/dossier_temporaire.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using galerion::ByteReader;

TEST(SourceOctets, PositionsAndLengthsAtTheLimits) {
  const Bytes b = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
  const ByteReader in(b);
  EXPECT_TRUE(in.Has(9, 0));
  EXPECT_FALSE(in.Has(10, 0));
  EXPECT_FALSE(in.Has(8, 2));
  EXPECT_FALSE(in.Has(1, UINT64_MAX));
  EXPECT_FALSE(in.Has(UINT64_MAX, 1));
  EXPECT_FALSE(in.Has(UINT64_MAX, UINT64_MAX));
  EXPECT_EQ(in.U8(8), 0x09);
  EXPECT_EQ(in.U8(9), std::nullopt);
  EXPECT_EQ(in.U16(7, false), 0x0809);
  EXPECT_EQ(in.U16(7, true), 0x0908);
  EXPECT_EQ(in.U16(8, false), std::nullopt);
  EXPECT_EQ(in.U32(5, false), 0x06070809u);
  EXPECT_EQ(in.U32(5, true), 0x09080706u);
  EXPECT_EQ(in.U32(6, false), std::nullopt);
  EXPECT_EQ(in.U64(1, false), 0x0203040506070809u);
  EXPECT_EQ(in.U64(1, true), 0x0908070605040302u);
  EXPECT_EQ(in.U64(2, false), std::nullopt);
  EXPECT_EQ(in.U64(UINT64_MAX - 3, false), std::nullopt);
  EXPECT_EQ(in.Bytes(UINT64_MAX, 2), std::nullopt);
  EXPECT_EQ(in.Bytes(9, 0)->size(), 0u);
  // Read gives what lies inside, fewer bytes near the end and none past it.
  EXPECT_EQ(in.Read(7, 16), (Bytes{0x08, 0x09}));
  EXPECT_TRUE(in.Read(9, 1).empty());
  EXPECT_TRUE(in.Read(UINT64_MAX, 16).empty());
  // A slice is clamped to the bytes, and counts from its start.
  const ByteReader slice = in.Slice(6, UINT64_MAX);
  EXPECT_EQ(slice.size(), 3u);
  EXPECT_EQ(slice.U8(0), 0x07);
  EXPECT_EQ(in.Slice(20, 30).size(), 0u);
  EXPECT_EQ(in.Slice(5, 2).size(), 0u);
}

TEST(SourceOctets, FileReadByPosition) {
  galerion::test::DossierTemporaire folder;
  const std::string path = folder / "octets.bin";
  {
    std::ofstream f(path, std::ios::binary);
    for (int i = 0; i < 100; ++i) f.put(static_cast<char>(i));
  }
  auto file = galerion::FichierOctets::ouvrir(path);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 100u);
  EXPECT_EQ(file->Read(98, 10), (Bytes{98, 99}));
  EXPECT_TRUE(file->Read(100, 10).empty());
  EXPECT_TRUE(file->Read(UINT64_MAX, 10).empty());
  // A move leaves one owner of the descriptor.
  galerion::FichierOctets moved = std::move(*file);
  EXPECT_EQ(moved.Read(0, 3), (Bytes{0, 1, 2}));
  // A file cut after it was opened: what is still there, and the size it had.
  ASSERT_EQ(truncate(path.c_str(), 50), 0);
  EXPECT_EQ(moved.size(), 100u);
  EXPECT_EQ(moved.Read(40, 20).size(), 10u);
  EXPECT_TRUE(moved.Read(60, 20).empty());
}

TEST(SourceOctets, WhatIsNoRegularFileIsNotOpened) {
  galerion::test::DossierTemporaire folder;
  const std::string fifo = folder / "tube";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string empty = folder / "vide";
  std::ofstream(empty).flush();
  // The named pipe has no writer: opening it must not wait for one.
  EXPECT_FALSE(galerion::FichierOctets::ouvrir(fifo));
  EXPECT_FALSE(galerion::FichierOctets::ouvrir(folder / ""));
  EXPECT_FALSE(galerion::FichierOctets::ouvrir(folder / "absent"));
  EXPECT_FALSE(galerion::FichierOctets::ouvrir(""));
  const auto file = galerion::FichierOctets::ouvrir(empty);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 0u);
  EXPECT_TRUE(file->Read(0, 1).empty());
}

}  // namespace
