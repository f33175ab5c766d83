// The cached file and the bit file: construction, the window fill, byte and
// bit seeks and reads.
#include "game/dictionary/bitfile.h"

#include <algorithm>
#include <limits>
#include <new>

namespace lexikulo {

std::unique_ptr<TCachedFile> TCachedFile::Init(std::string_view FileName, std::int32_t MaxSize) {
  std::unique_ptr<TCachedFile> file(new TCachedFile);
  if (!file->InitCachedFile(FileName, MaxSize)) return nullptr;
  return file;
}

namespace {

// A chain is freed block by block: a long chain must not recurse.
void FreeChain(std::unique_ptr<TCacheBlock>& blocks) {
  while (blocks) blocks = std::move(blocks->Next);
}

}  // namespace

TCachedFile::~TCachedFile() {
  FreeChain(Blocks);
}

bool TCachedFile::InitCachedFile(std::string_view FileName, std::int32_t MaxSize) {
  if (File.Open(FileName, dos::OpenMode::kRead) != dos::kOk) return false;
  std::int64_t size = 0;
  if (File.Size(size) != dos::kOk || size < 1 || size > std::numeric_limits<std::int32_t>::max()) {
    File.Close();
    return false;
  }
  FileSize = static_cast<std::int32_t>(size);
  if (!InitWindow(MaxSize)) {
    File.Close();
    return false;
  }
  return true;
}

// A window of the open file made anew; the one before stays when memory
// runs out.
bool TCachedFile::InitWindow(std::int32_t MaxSize) {
  if (MaxSize <= 0 || MaxSize > FileSize) MaxSize = FileSize;
  std::unique_ptr<TCacheBlock> before = std::move(Blocks);
  if (!AllocateChain(MaxSize)) {
    Blocks = std::move(before);
    return false;
  }
  FreeChain(before);
  WindowSize = MaxSize;
  Fill(0);
  Seek(0);
  return true;
}

// Blocks are linked in at the head as they are allocated, so the remainder,
// allocated last, ends up in the head block.
bool TCachedFile::AllocateChain(std::int32_t Size) {
  std::int32_t remainder = Size;
  try {
    while (remainder > 0) {
      auto block = std::make_unique<TCacheBlock>();
      block->Size = std::min(remainder, kCacheBlockSize);
      block->Data = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(block->Size));
      remainder -= block->Size;
      block->Next = std::move(Blocks);
      Blocks = std::move(block);
    }
  } catch (const std::bad_alloc&) {
    FreeChain(Blocks);
    return false;
  }
  return true;
}

// Read errors are not reported: a block keeps what was read into it.
void TCachedFile::Fill(std::int32_t Pos) {
  if (Pos < 0) Pos = 0;
  if (Pos > FileSize - WindowSize) Pos = FileSize - WindowSize;
  File.Seek(Pos);
  WindowStart = Pos;
  for (TCacheBlock* block = Blocks.get(); block != nullptr; block = block->Next.get()) {
    std::size_t done = 0;
    File.Read(block->Data.get(), static_cast<std::size_t>(block->Size), done);
    block->StartPos = Pos;
    Pos += block->Size;
  }
}

void TCachedFile::Seek(std::int32_t Pos) {
  if (Pos >= FileSize) {
    Position = FileSize;
    return;
  }
  if (Pos < 0) Pos = 0;
  if (Pos < WindowStart || Pos - WindowStart >= WindowSize) Fill(Pos);
  Position = Pos;
  CurBlock = Blocks.get();
  while (CurBlock->StartPos + CurBlock->Size <= Pos) CurBlock = CurBlock->Next.get();
  CurOffset = static_cast<std::uint16_t>(Pos - CurBlock->StartPos);
}

std::uint8_t TCachedFile::ReadByte() {
  if (Position >= FileSize) return kEndOfFileByte;
  std::uint8_t byte = CurBlock->Data[CurOffset];
  ++CurOffset;
  ++Position;
  if (Position == FileSize) return byte;
  if (CurOffset == CurBlock->Size) {
    if (CurBlock->Next) {
      CurBlock = CurBlock->Next.get();
      CurOffset = 0;
    } else {
      Seek(Position);
    }
  }
  return byte;
}

bool TCachedFile::Eof() {
  return Position >= FileSize;
}

std::unique_ptr<TBitFile> TBitFile::Init(std::string_view FileName, std::int32_t MaxSize,
                                         bool msb_first) {
  std::unique_ptr<TBitFile> file(new TBitFile);
  if (!file->InitBitFile(FileName, MaxSize, msb_first)) return nullptr;
  return file;
}

bool TBitFile::InitBitFile(std::string_view FileName, std::int32_t MaxSize, bool msb_first) {
  if (!InitCachedFile(FileName, MaxSize)) return false;
  MsbFirst = msb_first;
  SeekBit(0);
  return true;
}

bool TBitFile::Rewindow(std::int32_t MaxSize) {
  if (!InitWindow(MaxSize)) return false;
  SeekBit(0);
  return true;
}

bool TBitFile::Eof() {
  return BitCount > 7;
}

void TBitFile::SeekBit(std::int32_t BitPos) {
  Seek(BitPos / 8);
  TakeByte(BitPos % 8);
}

void TBitFile::TakeByte(int Skip) {
  if (TCachedFile::Eof()) {
    BitCount = 8;
    return;
  }
  BitBuffer = ReadByte();
  BitCount = 0;
  ReadBits(Skip);
}

std::uint8_t TBitFile::ReadBit() {
  if (Eof()) return 0;
  std::uint8_t bit;
  if (MsbFirst) {
    bit = BitBuffer >> 7;
    BitBuffer = static_cast<std::uint8_t>(BitBuffer << 1);
  } else {
    bit = BitBuffer & 1;
    BitBuffer = static_cast<std::uint8_t>(BitBuffer >> 1);
  }
  ++BitCount;
  if (BitCount > 7 && !TCachedFile::Eof()) {
    BitBuffer = ReadByte();
    BitCount = 0;
  }
  return bit;
}

// The window's reads take many bits at each position; a byte's bits from
// bit 7 down come off it in one shift, and past the end of the file all
// the bits left read 0 at once.
std::uint32_t TBitFile::ReadBits(int Count) {
  std::uint32_t value = 0;
  if (!MsbFirst) {
    for (; Count > 0; --Count) value = value << 1 | ReadBit();
    return value;
  }
  if (Eof()) return 0;
  // The current byte and the bits taken from it are kept here and stored
  // once (under the sanitizers every access of a field is checked); the
  // bit layer's end, asked once through the table, is then taken > 7.
  std::uint8_t buffer = BitBuffer;
  int taken = BitCount;
  while (Count > 0 && taken <= 7) {
    const int take = std::min(Count, 8 - taken);
    value = value << take | static_cast<std::uint32_t>(buffer >> (8 - take));
    buffer = static_cast<std::uint8_t>(buffer << take);
    taken += take;
    Count -= take;
    if (taken > 7 && !TCachedFile::Eof()) {
      buffer = ReadByte();
      taken = 0;
    }
  }
  BitBuffer = buffer;
  BitCount = static_cast<std::uint8_t>(taken);
  return static_cast<std::uint32_t>(std::uint64_t{value} << Count);
}

std::uint64_t TBitFile::ReadRun(int Count) {
  if (Count <= 32) return ReadBits(Count);
  const std::uint64_t high = ReadBits(32);
  return high << (Count - 32) | ReadBits(Count - 32);
}

namespace {

// The first Count (0 to 64) bits of `run`: shifted in two steps, so that
// no count shifts by 64.
std::uint64_t Shifted(std::uint64_t run, int Count) {
  return run >> (32 - Count / 2) >> (32 - (Count + 1) / 2);
}

}  // namespace

// Bits that lie in the block in hand, with room behind them, come straight
// from it. Bits elsewhere move the window there first (as SeekBit would),
// and then mostly lie in the block in hand; bits beyond the file read 0 at
// once (the damaged files' reads go there often).
std::uint64_t TBitFile::BitsAt(std::int32_t BitPos, int Count) {
  // Before the block (or BitPos negative) the offset wraps to 2^31 or more.
  const auto at = static_cast<std::uint32_t>(std::int64_t{BitPos >> 3} - CurBlock->StartPos);
  // The byte of BitPos, the eight after it (the most that 64 bits from any
  // offset reach) and one more: the byte left in hand is then never the
  // block's last, after which ReadByte would move to the next block or
  // reload the window.
  if (std::uint64_t{at} + 9 < static_cast<std::uint64_t>(CurBlock->Size) && MsbFirst) {
    return RunFromBlock(at, BitPos, Count);
  }
  if (BitPos < 0 || !MsbFirst) {
    SeekBit(BitPos);
    return ReadRun(Count);
  }
  if (BitPos >> 3 >= FileSize) {
    Position = FileSize;
    BitCount = 8;
    return 0;
  }
  Seek(BitPos >> 3);
  const auto moved = static_cast<std::uint32_t>((BitPos >> 3) - CurBlock->StartPos);
  // A block that ends the file holds its last bytes, behind which the bits
  // read 0; elsewhere near the end of a block (always, in a window of
  // fewer than ten bytes) they are read byte by byte.
  if (moved + 9 < static_cast<std::uint32_t>(CurBlock->Size) ||
      CurBlock->StartPos + CurBlock->Size == FileSize) {
    return RunFromBlock(moved, BitPos, Count);
  }
  return RunByBytes(BitPos, Count);
}

// BitsAt from the byte at Position on, taken as ReadByte takes them, a
// block's share at a time: the bytes that ReadBits would take, each when
// the one before is used up, gathered first (the window moving on where a
// block of it is used up) and taken apart at once.
std::uint64_t TBitFile::RunByBytes(std::int32_t BitPos, int Count) {
  const int end = (BitPos & 7) + Count;  // the bit after the run, from the byte of BitPos
  const int want = (end >> 3) + 1;       // with the byte left in hand
  std::uint8_t bytes[9] = {};            // zeros past the file's end
  int taken = 0;
  while (taken < want && Position < FileSize) {
    const int take = std::min(want - taken, CurBlock->Size - CurOffset);
    std::copy_n(CurBlock->Data.get() + CurOffset, take, bytes + taken);
    taken += take;
    CurOffset = static_cast<std::uint16_t>(CurOffset + take);
    Position += take;
    if (Position == FileSize || CurOffset < CurBlock->Size) break;
    if (CurBlock->Next) {
      CurBlock = CurBlock->Next.get();
      CurOffset = 0;
    } else {
      Seek(Position);
    }
  }
  if (taken == want) {  // the next byte is left in hand
    BitBuffer = static_cast<std::uint8_t>(bytes[end >> 3] << (end & 7));
    BitCount = static_cast<std::uint8_t>(end & 7);
  } else {  // the read ran to the end of the file
    BitBuffer = 0;
    BitCount = 8;
  }
  return Shifted(RunOf(bytes, BitPos & 7), Count);
}

// BitsAt from offset `at` of the block in hand, where the byte of BitPos
// lies with the eight after it and one more, or the file's end.
std::uint64_t TBitFile::RunFromBlock(std::uint32_t at, std::int32_t BitPos, int Count) {
  const auto left = static_cast<std::uint32_t>(CurBlock->Size) - at;
  if (left < 9) return RunAtEnd(at, BitPos, Count);
  return TakeRun(CurBlock->Data.get() + at, left, at, BitPos, Count);
}

// The file's last bytes, then the zeros that bits past it read. Apart from
// RunFromBlock, whose array the sanitizers would guard at every call.
[[gnu::noinline]] std::uint64_t TBitFile::RunAtEnd(std::uint32_t at, std::int32_t BitPos,
                                                   int Count) {
  const auto left = static_cast<std::uint32_t>(CurBlock->Size) - at;
  std::uint8_t last[9] = {};
  std::copy_n(CurBlock->Data.get() + at, left, last);
  return TakeRun(last, left, at, BitPos, Count);
}

// RunFromBlock from `bytes`, the nine bytes from offset `at` (of which
// `left` are the block's).
std::uint64_t TBitFile::TakeRun(const std::uint8_t* bytes, std::uint32_t left, std::uint32_t at,
                                std::int32_t BitPos, int Count) {
  const int end = (BitPos & 7) + Count;  // the bit after the run, from the byte of BitPos
  const auto whole = static_cast<std::uint32_t>(end >> 3);  // the bytes read past
  if (whole < left) {                                       // the next byte is left in hand
    BitBuffer = static_cast<std::uint8_t>(bytes[whole] << (end & 7));
    BitCount = static_cast<std::uint8_t>(end & 7);
    CurOffset = static_cast<std::uint16_t>(at + whole + 1);
  } else {  // the read ran to the end of the file
    BitBuffer = 0;
    BitCount = 8;
    CurOffset = static_cast<std::uint16_t>(CurBlock->Size);
  }
  Position = CurBlock->StartPos + CurOffset;
  return Shifted(RunOf(bytes, BitPos & 7), Count);
}

}  // namespace lexikulo
