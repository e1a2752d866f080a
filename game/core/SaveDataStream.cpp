/*
 * Turns a SaveData into a fixed run of 175 bytes and back. Writer appends the pieces in order,
 * least significant byte first, and write() lays out the fixed records around the five values.
 * read() uses write() as its template: it checks the length, compares the bytes outside the values
 * with those of a default record, and then decodes the values. A change to the layout in write()
 * must therefore be matched in kSize, the offsets and the field table.
 */
#include "game/core/SaveDataStream.h"

#include <array>
#include <bit>
#include <string_view>

namespace veradell::game {
namespace {

constexpr std::string_view kLibraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The five 4-byte values fill offsets 154 to 173, so 154 + 5 * 4 gives kEndOffset.
constexpr std::size_t kValuesOffset = 154;
constexpr std::size_t kEndOffset = 174;

// The fixed records around the values, for naming what a damaged file got wrong.
struct Field {
    std::size_t offset;
    std::size_t size;
    const char* name;
};
// String sizes include the length byte: the library name has 70 characters and takes 71 bytes. The
// entries leave a gap from 154 to 173, where the values are.
constexpr std::array<Field, 17> kFixedFields{{
    {0, 1, "header record type"},
    {1, 4, "header RootId"},
    {5, 4, "header HeaderId"},
    {9, 4, "header MajorVersion"},
    {13, 4, "header MinorVersion"},
    {17, 1, "library record type"},
    {18, 4, "library LibraryId"},
    {22, 71, "library name"},
    {93, 1, "class record type"},
    {94, 4, "class ObjectId"},
    {98, 9, "class name"},
    {107, 4, "class MemberCount"},
    {111, 29, "class member names"},
    {140, 5, "class member binary types"},
    {145, 5, "class member primitive types"},
    {150, 4, "class LibraryId"},
    {kEndOffset, 1, "message end record type"},
}};

class Writer {
public:
    void byte(std::uint8_t value) { m_bytes.push_back(value); }
    void int32(std::int32_t value) { uint32(static_cast<std::uint32_t>(value)); }
    void single(float value) { uint32(std::bit_cast<std::uint32_t>(value)); }
    // A length-prefixed string; every string of this record is shorter than 128 bytes.
    void string(std::string_view text) {
        byte(static_cast<std::uint8_t>(text.size()));
        for (char c : text) byte(static_cast<std::uint8_t>(c));
    }
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    void uint32(std::uint32_t value) {
        // Lowest byte first: 300 is written as 2C 01 00 00, and -1 as four FF bytes.
        for (int shift = 0; shift < 32; shift += 8) byte(static_cast<std::uint8_t>(value >> shift));
    }

    std::vector<std::uint8_t> m_bytes;
};

std::uint32_t uint32At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // Starts from the highest byte, so each shift makes room for the next lower one. The caller
    // must have checked that offset + 3 is inside the span.
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
    return value;
}

std::int32_t int32At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int32_t>(uint32At(bytes, offset));
}

const Field& fieldAt(std::size_t offset) {
    for (const Field& field : kFixedFields)
        if (offset >= field.offset && offset < field.offset + field.size) return field;
    // Reached for offsets in no entry, such as those of the values; read() skips these before
    // asking.
    return kFixedFields.back();
}

} // namespace

std::vector<std::uint8_t> SaveDataStream::write(const SaveData& data) {
    Writer out;
    out.byte(0); // SerializationHeaderRecord
    out.int32(1);
    out.int32(-1);
    out.int32(1);
    out.int32(0);
    out.byte(12); // BinaryLibrary
    out.int32(2);
    out.string(kLibraryName);
    out.byte(5); // ClassWithMembersAndTypes
    out.int32(1);
    out.string("SaveData");
    out.int32(5);
    for (std::string_view member : {"Level", "Hungry", "Kills", "Coins", "day"}) out.string(member);
    for (int i = 0; i < 5; ++i) out.byte(0);                             // every member is a primitive
    for (std::uint8_t primitive : {8, 8, 8, 11, 8}) out.byte(primitive); // Int32 ×3, Single, Int32
    out.int32(2);
    out.int32(data.Level);
    out.int32(data.Hungry);
    out.int32(data.Kills);
    out.single(data.Coins);
    out.int32(data.day);
    out.byte(11); // MessageEnd
    return out.take();
}

SaveDataStream::ReadResult SaveDataStream::read(std::span<const std::uint8_t> bytes) {
    // Must come first, since the loop and the decoding below index without bounds checks.
    if (bytes.size() != kSize)
        return {std::nullopt, "a save holds exactly " + std::to_string(kSize) + " bytes, this one has " +
                                  std::to_string(bytes.size())};
    // Built once; its zero values don't matter because the loop skips their offsets.
    static const std::vector<std::uint8_t> expected = write(SaveData());
    for (std::size_t i = 0; i < kSize; ++i) {
        const bool isValue = i >= kValuesOffset && i < kEndOffset;
        if (isValue || bytes[i] == expected[i]) continue;
        return {std::nullopt,
                "byte " + std::to_string(i) + " does not match the " + fieldAt(i).name + " of a SaveData record"};
    }
    // The offsets follow the order in which write() puts out the members, not that of the
    // constructor's arguments.
    SaveData data;
    data.Level = int32At(bytes, kValuesOffset);
    data.Hungry = int32At(bytes, kValuesOffset + 4);
    data.Kills = int32At(bytes, kValuesOffset + 8);
    data.Coins = std::bit_cast<float>(uint32At(bytes, kValuesOffset + 12));
    data.day = int32At(bytes, kValuesOffset + 16);
    return {data, {}};
}

} // namespace veradell::game
