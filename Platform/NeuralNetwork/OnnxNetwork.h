#pragma once
// A neural network in ONNX form, run on the CPU with one input of fixed length. Backed by
// OpenCV's DNN module.

#include <QString>

#include <memory>
#include <span>
#include <vector>

namespace korvel {

class OnnxNetwork {
public:
    // Throws KorvelError when the file cannot be read or holds no network the backend runs.
    explicit OnnxNetwork(const QString& path);
    ~OnnxNetwork();
    OnnxNetwork(const OnnxNetwork&) = delete;
    OnnxNetwork& operator=(const OnnxNetwork&) = delete;

    // Runs the network on one input of shape [1, input.size()] and gives its output
    // flattened. Throws KorvelError when the network refuses the input.
    std::vector<float> run(std::span<const float> input);

private:
    struct Backend;
    std::unique_ptr<Backend> m_backend;
};

} // namespace korvel
