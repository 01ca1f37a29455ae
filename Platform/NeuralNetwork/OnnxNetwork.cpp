#include "Platform/NeuralNetwork/OnnxNetwork.h"

#include "Core/KorvelError.h"

#include <QCoreApplication>
#include <QFile>

#include <opencv2/dnn.hpp>

namespace korvel {

struct OnnxNetwork::Backend {
    cv::dnn::Net net;
};

OnnxNetwork::OnnxNetwork(const QString& path) : m_backend(std::make_unique<Backend>())
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KorvelError(file.errorString());
    const QByteArray bytes = file.readAll();
    try {
        m_backend->net = cv::dnn::readNetFromONNX(bytes.constData(), size_t(bytes.size()));
        m_backend->net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
        m_backend->net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
    } catch (const cv::Exception& error) {
        throw KorvelError(QCoreApplication::translate("OnnxNetwork", "The network %1 could not be loaded: %2")
                              .arg(path, QString::fromStdString(error.msg)));
    }
    if (m_backend->net.empty())
        throw KorvelError(QCoreApplication::translate("OnnxNetwork", "The network %1 is empty.").arg(path));
}

OnnxNetwork::~OnnxNetwork() = default;

std::vector<float> OnnxNetwork::run(std::span<const float> input)
{
    try {
        cv::Mat blob(1, int(input.size()), CV_32F, const_cast<float*>(input.data()));
        m_backend->net.setInput(blob.clone());
        const cv::Mat output = m_backend->net.forward().reshape(1, 1);
        cv::Mat values;
        output.convertTo(values, CV_32F);
        return std::vector<float>(values.ptr<float>(), values.ptr<float>() + values.total());
    } catch (const cv::Exception& error) {
        throw KorvelError(QCoreApplication::translate("OnnxNetwork", "The network failed: %1")
                              .arg(QString::fromStdString(error.msg)));
    }
}

} // namespace korvel
