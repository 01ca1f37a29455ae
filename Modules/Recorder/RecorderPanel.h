#pragma once
// The recorder panel's state and rules for QML (`RecorderPanel`, one per panel): the selected
// tab, the open detail and the passage to scroll to, every text and enable rule the views
// show, and the actions they call. The rail's scroll view reads `openDetailId` and
// `passageTarget`.

#include "Modules/Recorder/RecorderPanelStore.h"
#include "Modules/Recorder/RecorderRecording.h"
#include "Modules/Recorder/RecorderRecordingsModel.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUuid>
#include <QVariant>

#include <optional>
#include <vector>

namespace korvel {

class ClipboardWriter;
struct RecorderStatus;

// One passage of one recording: its index among the recording's timed segments.
struct RecorderPassageTarget {
    QUuid recordingID;
    int passageIndex = 0;
    bool operator==(const RecorderPassageTarget&) const = default;
};

// Rules of the recorder's small views (`RecorderRules` singleton).
class RecorderRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE double barHeight(double sample, double height, bool isActive) const;
};

class RecorderPanel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecorderPanelStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool hasMeetingContent READ hasMeetingContent WRITE setHasMeetingContent NOTIFY sectionChanged)
    Q_PROPERTY(QString section READ section NOTIFY sectionChanged)
    Q_PROPERTY(QStringList sections READ sections NOTIFY sectionChanged)
    Q_PROPERTY(QString openDetailId READ openDetailId NOTIFY detailChanged)
    Q_PROPERTY(QVariant passageTarget READ passageTargetValue NOTIFY detailChanged)
    // Capture.
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY stateChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY stateChanged)
    Q_PROPERTY(QString recordingBadge READ recordingBadge NOTIFY stateChanged)
    Q_PROPERTY(bool canToggleRecording READ canToggleRecording NOTIFY stateChanged)
    Q_PROPERTY(QString libraryCountText READ libraryCountText NOTIFY stateChanged)
    Q_PROPERTY(QList<qreal> meterLevels READ meterLevels NOTIFY meterChanged)
    Q_PROPERTY(bool meterIsActive READ meterIsActive NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap modelContent READ modelContent NOTIFY stateChanged)
    // Library.
    Q_PROPERTY(RecorderRecordingsModel* rows READ rows CONSTANT)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY rowsChanged)
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY rowsChanged)
    // Detail: null unless a detail is open.
    Q_PROPERTY(QVariant detail READ detail NOTIFY detailChanged)
    // The open detail's library row (the list's role names to values); null unless a detail
    // is open and the search shows its recording.
    Q_PROPERTY(QVariant detailRow READ detailRow NOTIFY detailRowChanged)
public:
    explicit RecorderPanel(QObject* parent = nullptr);

    RecorderPanelStore* store() const { return m_store.data(); }
    void setStore(RecorderPanelStore* store);
    bool hasMeetingContent() const { return m_hasMeetingContent; }
    void setHasMeetingContent(bool value);
    // Where "Copy" writes instead of the store's clipboard.
    void setClipboardWriter(ClipboardWriter* writer) { m_writer = writer; }

    QString section() const { return m_section; }
    QStringList sections() const;
    // The open detail's recording; none unless the Library tab shows it.
    std::optional<RecorderRecording> detailRecording() const;
    QString openDetailId() const;
    std::optional<RecorderPassageTarget> passageTarget() const;
    QVariant passageTargetValue() const;

    QString statusText() const;
    QString hintText() const;
    QString elapsedText() const;
    QString recordingBadge() const;
    bool canToggleRecording() const;
    QString libraryCountText() const;
    QList<qreal> meterLevels() const;
    bool meterIsActive() const;
    QVariantMap modelContent() const;
    RecorderRecordingsModel* rows() { return &m_rows; }
    QString emptyTitle() const;
    QString emptyHint() const;
    QVariant detail() const;
    QVariant detailRow() const;

    // The panel has come on screen.
    Q_INVOKABLE void appeared();
    // A tab button: closes the detail and selects the tab.
    Q_INVOKABLE void selectSection(const QString& section);
    // The section `step` on from the shown one, round the ends.
    Q_INVOKABLE void selectAdjacentSection(int step);
    Q_INVOKABLE void toggleRecording();
    Q_INVOKABLE void setQuery(const QString& query);
    Q_INVOKABLE void clearQuery();
    Q_INVOKABLE void openRecording(const QString& id);
    Q_INVOKABLE void closeDetail();
    Q_INVOKABLE void play(const QString& id);
    Q_INVOKABLE void deleteRecording(const QString& id);
    // The slider: moves without playing.
    Q_INVOKABLE void seek(const QString& id, double seconds);
    Q_INVOKABLE void playPassage(const QString& id, int passageIndex);
    Q_INVOKABLE void transcribeDetail();
    Q_INVOKABLE void downloadModel();
    Q_INVOKABLE void copyTranscript();
    Q_INVOKABLE void copyPassage(int passageIndex);

signals:
    void storeChanged();
    void sectionChanged();
    void detailChanged();
    void stateChanged();
    void meterChanged();
    // The library may have changed: its rows are taken again and the empty texts re-read.
    void rowsChanged();
    void detailRowChanged();

private:
    RecorderStatus status() const;
    std::optional<RecorderRecording> recording(const QString& id) const;
    void setSection(const QString& section);
    void setDetail(std::optional<QUuid> id, std::optional<RecorderPassageTarget> target);
    void recordingsMayHaveChanged();
    void meetingRecordingChanged();
    void writeText(const QString& text) const;
    void publishRows();

    QPointer<RecorderPanelStore> m_store;
    bool m_hasMeetingContent = false;
    QString m_section = QStringLiteral("Capture");
    std::optional<QUuid> m_detailRecordingID;
    std::optional<RecorderPassageTarget> m_passageTarget;
    std::vector<QUuid> m_recordingIDs;
    ClipboardWriter* m_writer = nullptr;
    RecorderRecordingsModel m_rows;
};

} // namespace korvel
