#pragma once

// Made by tools/shortest_float_tables.py; see there.

#include <cstdint>

namespace terra::batch {

inline constexpr int shortest_float_k_min = -45;

// 10^-k from k = -45 up, just above its value, as a 64-bit significand.
inline constexpr std::uint64_t ten_to_minus_k[] = {
    0xb35dbf821ae4f38cu,  // k = -45
    0x8f7e32ce7bea5c70u,  // k = -44
    0xe596b7b0c643c71au,  // k = -43
    0xb7abc627050305aeu,  // k = -42
    0x92efd1b8d0cf37bfu,  // k = -41
    0xeb194f8e1ae525feu,  // k = -40
    0xbc143fa4e250eb32u,  // k = -39
    0x96769950b50d88f5u,  // k = -38
    0xf0bdc21abb48db21u,  // k = -37
    0xc097ce7bc90715b4u,  // k = -36
    0x9a130b963a6c115du,  // k = -35
    0xf684df56c3e01bc7u,  // k = -34
    0xc5371912364ce306u,  // k = -33
    0x9dc5ada82b70b59eu,  // k = -32
    0xfc6f7c4045812297u,  // k = -31
    0xc9f2c9cd04674edfu,  // k = -30
    0xa18f07d736b90be6u,  // k = -29
    0x813f3978f8940985u,  // k = -28
    0xcecb8f27f4200f3bu,  // k = -27
    0xa56fa5b99019a5c9u,  // k = -26
    0x84595161401484a1u,  // k = -25
    0xd3c21bcecceda101u,  // k = -24
    0xa968163f0a57b401u,  // k = -23
    0x878678326eac9001u,  // k = -22
    0xd8d726b7177a8001u,  // k = -21
    0xad78ebc5ac620001u,  // k = -20
    0x8ac7230489e80001u,  // k = -19
    0xde0b6b3a76400001u,  // k = -18
    0xb1a2bc2ec5000001u,  // k = -17
    0x8e1bc9bf04000001u,  // k = -16
    0xe35fa931a0000001u,  // k = -15
    0xb5e620f480000001u,  // k = -14
    0x9184e72a00000001u,  // k = -13
    0xe8d4a51000000001u,  // k = -12
    0xba43b74000000001u,  // k = -11
    0x9502f90000000001u,  // k = -10
    0xee6b280000000001u,  // k = -9
    0xbebc200000000001u,  // k = -8
    0x9896800000000001u,  // k = -7
    0xf424000000000001u,  // k = -6
    0xc350000000000001u,  // k = -5
    0x9c40000000000001u,  // k = -4
    0xfa00000000000001u,  // k = -3
    0xc800000000000001u,  // k = -2
    0xa000000000000001u,  // k = -1
    0x8000000000000001u,  // k = 0
    0xcccccccccccccccdu,  // k = 1
    0xa3d70a3d70a3d70bu,  // k = 2
    0x83126e978d4fdf3cu,  // k = 3
    0xd1b71758e219652cu,  // k = 4
    0xa7c5ac471b478424u,  // k = 5
    0x8637bd05af6c69b6u,  // k = 6
    0xd6bf94d5e57a42bdu,  // k = 7
    0xabcc77118461cefdu,  // k = 8
    0x89705f4136b4a598u,  // k = 9
    0xdbe6fecebdedd5bfu,  // k = 10
    0xafebff0bcb24aaffu,  // k = 11
    0x8cbccc096f5088ccu,  // k = 12
    0xe12e13424bb40e14u,  // k = 13
    0xb424dc35095cd810u,  // k = 14
    0x901d7cf73ab0acdau,  // k = 15
    0xe69594bec44de15cu,  // k = 16
    0xb877aa3236a4b44au,  // k = 17
    0x9392ee8e921d5d08u,  // k = 18
    0xec1e4a7db69561a6u,  // k = 19
    0xbce5086492111aebu,  // k = 20
    0x971da05074da7befu,  // k = 21
    0xf1c90080baf72cb2u,  // k = 22
    0xc16d9a0095928a28u,  // k = 23
    0x9abe14cd44753b53u,  // k = 24
    0xf79687aed3eec552u,  // k = 25
    0xc612062576589ddbu,  // k = 26
    0x9e74d1b791e07e49u,  // k = 27
    0xfd87b5f28300ca0eu,  // k = 28
    0xcad2f7f5359a3b3fu,  // k = 29
    0xa2425ff75e14fc32u,  // k = 30
    0x81ceb32c4b43fcf5u,  // k = 31
};

}  // namespace terra::batch
