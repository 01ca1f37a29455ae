#pragma once
// The functions the OpenCV module (libKorvelOnnx.so) exports, loaded on first use so that a
// start maps none of OpenCV's libraries. Plain C calls: no exception crosses them; a failure
// is reported through `fail` with a message and answered with null or false.

#include <cstddef>

extern "C" {

using KorvelOnnxFail = void (*)(void* context, const char* message);
using KorvelOnnxDeliver = void (*)(void* context, const float* values, std::size_t count);

// A network read from the ONNX bytes, to run on the CPU; null on failure.
using KorvelOnnxLoad = void* (*)(const char* bytes, std::size_t size, KorvelOnnxFail fail, void* context);
// Runs the network on one input of shape [1, count] and delivers its output flattened.
using KorvelOnnxRun = bool (*)(void* network, const float* input, std::size_t count, KorvelOnnxDeliver deliver,
                               KorvelOnnxFail fail, void* context);
using KorvelOnnxFree = void (*)(void* network);
}

namespace korvel::onnxmodule {
inline constexpr const char* kFileName = "libKorvelOnnx.so";
inline constexpr const char* kLoad = "korvelOnnxLoad";
inline constexpr const char* kRun = "korvelOnnxRun";
inline constexpr const char* kFree = "korvelOnnxFree";
} // namespace korvel::onnxmodule
