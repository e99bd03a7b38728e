/*
 * Packs numbers, text and raw bytes into a buffer, low byte first whatever the machine's own
 * order. No types are stored, so reads must follow the order of the writes. A failed bounds check
 * sticks, so a caller can read a whole record and test ok() once before using the values.
 */
#include "core/byte_stream.h"

#include "core/bit_cast.h"

#include <cstring>

namespace sky {

void ByteWriter::u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        m_out.push_back(std::uint8_t(v >> (8 * i)));
    }
}

void ByteWriter::u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        m_out.push_back(std::uint8_t(v >> (8 * i)));
    }
}

void ByteWriter::f32(float v) {
    u32(bitCast<std::uint32_t>(v));
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
void ByteWriter::varint(std::uint64_t v) {
    while (v >= 0x80) {
        m_out.push_back(std::uint8_t(v | 0x80));
        v >>= 7;
    }
    m_out.push_back(std::uint8_t(v));
}

void ByteWriter::signedVarint(std::int64_t v) {
    // v >> 63 is all ones for a negative v, so 0, -1, 1, -2 become 0, 1, 2, 3.
    varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63));
}

void ByteWriter::text(std::string_view s) {
    varint(s.size());
    m_out.insert(m_out.end(), s.begin(), s.end());
}

void ByteWriter::bytes(std::span<const std::uint8_t> b) {
    m_out.insert(m_out.end(), b.begin(), b.end());
}

bool ByteReader::take(std::size_t n) {
    // Compares n with what is left, since m_next + n could wrap round for a huge n.
    if (!m_ok || n > remaining()) {
        m_ok = false;
        return false;
    }
    return true;
}

std::uint8_t ByteReader::u8() {
    return take(1) ? m_in[m_next++] : 0;
}

std::uint32_t ByteReader::u32() {
    if (!take(4)) {
        return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= std::uint32_t(m_in[m_next++]) << (8 * i);
    }
    return v;
}

std::uint64_t ByteReader::u64() {
    if (!take(8)) {
        return 0;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        v |= std::uint64_t(m_in[m_next++]) << (8 * i);
    }
    return v;
}

float ByteReader::f32() {
    return bitCast<float>(u32());
}

std::uint64_t ByteReader::varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const std::uint8_t b = u8();
        // Past the end u8 gives 0, which would otherwise pass for a final byte.
        if (!m_ok) {
            return 0;
        }
        v |= std::uint64_t(b & 0x7f) << shift;
        if ((b & 0x80) == 0) {
            return v;
        }
    }
    m_ok = false; // more than ten bytes: not a number we wrote
    return 0;
}

std::int64_t ByteReader::signedVarint() {
    const std::uint64_t z = varint();
    return std::int64_t(z >> 1) ^ -std::int64_t(z & 1);
}

std::uint64_t ByteReader::count(std::uint64_t max) {
    const std::uint64_t n = varint();
    if (n > max) {
        m_ok = false;
        return 0;
    }
    return n;
}

std::string ByteReader::text(std::size_t maxLength) {
    // A length over the limit fails the reader, so bytes returns nothing and the text is empty.
    const auto n = std::size_t(count(maxLength));
    const auto b = bytes(n);
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// The span points into the reader's input and lasts no longer than that buffer.
std::span<const std::uint8_t> ByteReader::bytes(std::size_t n) {
    if (!take(n)) {
        return {};
    }
    const auto b = m_in.subspan(m_next, n);
    m_next += n;
    return b;
}

} // namespace sky
