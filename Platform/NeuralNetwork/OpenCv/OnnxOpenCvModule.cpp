/*
 * Wraps an OpenCV DNN network in three C functions around an opaque pointer. Loading creates the
 * network, running it passes results to a callback before returning, and freeing it ends the
 * pointer's life. Standard exceptions are caught inside and reported through the failure callback.
 */
#include "Platform/NeuralNetwork/OpenCv/OnnxOpenCvModule.h"

#include <opencv2/dnn.hpp>

#include <exception>
#include <memory>

namespace {

// The text lives only as long as the exception, so `fail` must copy what it wants to keep.
void report(KorvelOnnxFail fail, void* context, const std::exception& error)
{
    if (const auto* cv = dynamic_cast<const cv::Exception*>(&error))
        fail(context, cv->msg.c_str());
    else
        fail(context, error.what());
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void* korvelOnnxLoad(const char* bytes, std::size_t size, KorvelOnnxFail fail,
                                                             void* context)
{
    try {
        auto network = std::make_unique<cv::dnn::Net>(cv::dnn::readNetFromONNX(bytes, size));
        if (network->empty()) {
            fail(context, "");
            return nullptr;
        }
        network->setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
        network->setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
        // Ownership passes to the caller, who must give the pointer to korvelOnnxFree. Until here
        // the unique_ptr deletes the network on every failure.
        return network.release();
    } catch (const std::exception& error) {
        report(fail, context, error);
        return nullptr;
    }
}

// The input is stored in the network before the forward pass, so calls on the same network must
// not overlap.
__attribute__((visibility("default"))) bool korvelOnnxRun(void* network, const float* input, std::size_t count,
                                                          KorvelOnnxDeliver deliver, KorvelOnnxFail fail, void* context)
{
    try {
        auto& net = *static_cast<cv::dnn::Net*>(network);
        // This Mat only views the caller's memory and needs a pointer without const; the clone
        // below gives the network data of its own.
        cv::Mat blob(1, int(count), CV_32F, const_cast<float*>(input));
        net.setInput(blob.clone());
        // One channel and one row: an output of shape [1, 3, 4] becomes 1 x 12, so 12 values are
        // delivered.
        const cv::Mat output = net.forward().reshape(1, 1);
        cv::Mat values;
        // Makes the values floats whatever type the network gives, as ptr<float>() requires.
        output.convertTo(values, CV_32F);
        deliver(context, values.ptr<float>(), values.total());
        return true;
    } catch (const std::exception& error) {
        report(fail, context, error);
        return false;
    }
}

__attribute__((visibility("default"))) void korvelOnnxFree(void* network)
{
    delete static_cast<cv::dnn::Net*>(network);
}
}
