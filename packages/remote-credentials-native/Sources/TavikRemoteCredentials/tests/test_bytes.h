#pragma once
// Fixed test vectors, written in hexadecimal.

#include <string_view>

#include "base/hex.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"

namespace credentials::testing {

// The bytes of a fixed vector written in hexadecimal; a vector that is not hexadecimal is a
// fault of the test itself and throws.
inline Bytes fromHex(std::string_view hex) { return base::hexDecode(hex).value(); }

// The P-256 key of RFC 6979 A.2.5 and its deterministic signature of "sample" with SHA-256.
inline constexpr std::string_view kRfc6979X = "YP7UuiVanTHJYet0xjVtaMBJuJI7Yfps5mliLmDyn7Y";
inline constexpr std::string_view kRfc6979Y = "eQP-EAi4vJmkGunpVii8ZPLxsgwtfp9Rd6PClNRGIpk";
inline constexpr std::string_view kRfc6979Point =
    "0460fed4ba255a9d31c961eb74c6356d68c049b8923b61fa6ce669622e60f29fb6"
    "7903fe1008b8bc99a41ae9e95628bc64f2f1b20c2d7e9f5177a3c294d4462299";
inline constexpr std::string_view kRfc6979SampleSignature =
    "efd48b2aacb6a8fd1140dd9cd45e81d69d2c877b56aaf991c34d0ea84eaf3716"
    "f7cb1c942d657c41d436c7a1b6e29f65f3e900dbb9aff4064dc4ab2f843acda8";
inline constexpr std::string_view kRfc6979SampleSignatureDer =
    "3046022100efd48b2aacb6a8fd1140dd9cd45e81d69d2c877b56aaf991c34d0ea84eaf3716"
    "022100f7cb1c942d657c41d436c7a1b6e29f65f3e900dbb9aff4064dc4ab2f843acda8";

// The P-256 point whose x is 0, a valid point, and the same point with x written as the field
// prime p: a coordinate out of range, which every import must refuse. Nothing later checks a
// point again, so an agreement with such an encoding would trust whatever the decoder made of it.
inline constexpr std::string_view kPointAtXZero =
    "040000000000000000000000000000000000000000000000000000000000000000"
    "66485c780e2f83d72433bd5d84a06bb6541c2af31dae871728bf856a174f93f4";
inline constexpr std::string_view kPointAtXZeroWrittenAsP =
    "04ffffffff00000001000000000000000000000000ffffffffffffffffffffffff"
    "66485c780e2f83d72433bd5d84a06bb6541c2af31dae871728bf856a174f93f4";

}  // namespace credentials::testing
