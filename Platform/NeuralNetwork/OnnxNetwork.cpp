/*
 * Runs ONNX networks through a separately built module that is opened with dlopen when the first
 * network is constructed. The constructor reads the file, obtains the module's functions and
 * passes them the bytes; run() then calls into the module with callbacks that copy the output or
 * the error message. The module and its function pointers are shared by all networks in the
 * process. Failures come back from the C calls as null or false and are turned into KorvelError
 * here.
 */
#include "Platform/NeuralNetwork/OnnxNetwork.h"

#include "Core/KorvelError.h"
#include "Core/RegularFile.h"
#include "Platform/NeuralNetwork/OpenCv/OnnxOpenCvModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace korvel {

namespace {

struct Module {
    KorvelOnnxLoad load = nullptr;
    KorvelOnnxRun run = nullptr;
    KorvelOnnxFree free = nullptr;
    QString failure; // empty once loaded
};

// Where the module is: beside the program as installed (<prefix>/lib/korvel), or, for a
// program inside the build tree (tests, benchmarks), where the build puts it.
QString modulePath()
{
    const QString appFolder = QCoreApplication::applicationDirPath();
    const QString installed = QDir(appFolder).absoluteFilePath(QStringLiteral("../lib/korvel/")
                                                               + QLatin1String(onnxmodule::kFileName));
    const QString buildTree = QStringLiteral(KORVEL_BUILD_DIR);
    // The slash keeps a sibling folder from matching: with a build tree /a/build, a program in
    // /a/build2 does not count as inside it. An installed module wins if both exist.
    if (!QFileInfo::exists(installed) && QDir::cleanPath(appFolder).startsWith(QDir::cleanPath(buildTree) + u'/'))
        return QDir(buildTree).absoluteFilePath(QStringLiteral("lib/korvel/") + QLatin1String(onnxmodule::kFileName));
    return QDir::cleanPath(installed);
}

// Loads the module once, on the first call; other threads calling meanwhile wait for it. A failure
// is kept as well, so later calls report it without another attempt. The library is never closed,
// which keeps the function pointers valid.
const Module& module()
{
    static const Module loaded = [] {
        Module result;
        const QString path = modulePath();
        // RTLD_NOW makes an unresolved symbol fail here, with a message, instead of in the middle
        // of a later call. RTLD_LOCAL keeps the module's symbols out of the lookup for other
        // libraries.
        void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (handle) {
            result.load = reinterpret_cast<KorvelOnnxLoad>(dlsym(handle, onnxmodule::kLoad));
            result.run = reinterpret_cast<KorvelOnnxRun>(dlsym(handle, onnxmodule::kRun));
            result.free = reinterpret_cast<KorvelOnnxFree>(dlsym(handle, onnxmodule::kFree));
        }
        // Covers a library that did not open too, since all three pointers are then still null.
        if (!result.load || !result.run || !result.free) {
            const char* error = dlerror();
            // A found symbol whose value is null leaves no error behind.
            result.failure = error ? QString::fromLocal8Bit(error) : QStringLiteral("%1 lacks its functions.").arg(path);
        }
        return result;
    }();
    return loaded;
}

// `context` is the QString whose address went to the load call. The text is copied because it need
// not outlive the callback.
void keepMessage(void* context, const char* message)
{
    *static_cast<QString*>(context) = QString::fromUtf8(message);
}

} // namespace

// Owns the module's network handle. A handle that is not null proves the module loaded, so free()
// can be called; when the constructor throws, the handle is still null and the module is left
// alone.
struct OnnxNetwork::Backend {
    void* network = nullptr;
    ~Backend()
    {
        if (network)
            module().free(network);
    }
};

OnnxNetwork::OnnxNetwork(const QString& path) : m_backend(std::make_unique<Backend>())
{
    QString reason;
    // Read before the module is touched, so an unreadable file fails without loading OpenCV.
    const std::optional<QByteArray> read = readRegularFile(path, reason);
    if (!read)
        throw KorvelError(reason);
    const QByteArray& bytes = *read;
    const Module& runtime = module();
    if (!runtime.failure.isEmpty())
        throw KorvelError(QCoreApplication::translate("OnnxNetwork", "The network %1 could not be loaded: %2")
                              .arg(path, runtime.failure));
    QString message;
    m_backend->network = runtime.load(bytes.constData(), std::size_t(bytes.size()), keepMessage, &message);
    // No network and no message is reported as an empty network; with a message, the module's own
    // reason is passed on below.
    if (!m_backend->network && message.isEmpty())
        throw KorvelError(QCoreApplication::translate("OnnxNetwork", "The network %1 is empty.").arg(path));
    if (!m_backend->network)
        throw KorvelError(
            QCoreApplication::translate("OnnxNetwork", "The network %1 could not be loaded: %2").arg(path, message));
}

OnnxNetwork::~OnnxNetwork() = default;

// The constructor has already proved the module loaded, so its functions are used without another
// check.
std::vector<float> OnnxNetwork::run(std::span<const float> input)
{
    struct Result {
        std::vector<float> values;
        QString message;
    } result;
    // The values belong to the module and last only for the callback, so they are copied out.
    const auto deliver = [](void* context, const float* values, std::size_t count) {
        static_cast<Result*>(context)->values.assign(values, values + count);
    };
    const auto fail = [](void* context, const char* message) {
        static_cast<Result*>(context)->message = QString::fromUtf8(message);
    };
    if (!module().run(m_backend->network, input.data(), input.size(), deliver, fail, &result))
        throw KorvelError(QCoreApplication::translate("OnnxNetwork", "The network failed: %1").arg(result.message));
    // A member of a local is not moved implicitly; without std::move the whole output would be
    // copied.
    return std::move(result.values);
}

} // namespace korvel
