#pragma once
// The state behind the settings view: the five pages and the selected one, the direction of
// the last page change, the measured heights of the header and of every page, the frames of
// every group plate, and the report of the height the window needs. Pages write preferences
// through setPreference(), one assignment per change.
//
// The view measures and publishes; everything it decides (which page, how far a group moves,
// where a plate goes, what height to report) is decided here. Main thread only.

#include "Rendering/Design/WindowStyle/KorvelSettingsGeometry.h"
#include "Rendering/Design/WindowStyle/KorvelSettingsLayout.h"
#include "Rendering/Presentation/ReducedMotion.h"
#include "Shared/Catalog/KorvletDescriptor.h"
#include "Shared/SettingsNames/SettingsNames.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace korvel {

class KorvelPreferences;

namespace settings_pages {
// The page `step` tabs away from `page`, round the ends.
Page adjacent(Page page, int step);
// The header's key among the measured heights.
inline constexpr char headerKey[] = "header";
} // namespace settings_pages

namespace settings_height {
// What the window needs for `page`: ceil(header + page), or none while either is missing
// or not positive.
std::optional<double> preferredHeight(const std::map<QString, double>& heights, const QString& page);
} // namespace settings_height

class KorvelSettingsController : public KorvelSettingsLayout {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The host creates the settings controller")
    Q_PROPERTY(QStringList pages READ pages CONSTANT)
    Q_PROPERTY(QStringList pageTitles READ pageTitles CONSTANT)
    Q_PROPERTY(QStringList pageSymbols READ pageSymbols CONSTANT)
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageChanged)
    Q_PROPERTY(bool hasReportedHeight READ hasReportedHeight NOTIFY heightReported)
    Q_PROPERTY(KorvelPreferences* preferences READ preferences CONSTANT)
    Q_MOC_INCLUDE("Shared/Preferences/KorvelPreferences.h")
    Q_PROPERTY(int preferencesRevision READ preferencesRevision NOTIFY preferencesChanged)
    Q_PROPERTY(QStringList supportedLocales READ supportedLocales NOTIFY supportedLocalesChanged)
    Q_PROPERTY(QString secondsUnit READ secondsUnit CONSTANT)
    // The option titles of the two style pickers, in case order.
    Q_PROPERTY(QStringList iconStyleTitles READ iconStyleTitles CONSTANT)
    Q_PROPERTY(QStringList surfaceStyleTitles READ surfaceStyleTitles CONSTANT)
public:
    using HeightCallback = std::function<void(double height, bool animated)>;

    explicit KorvelSettingsController(KorvelPreferences* preferences, std::vector<KorvletDescriptor> catalog,
                                      ReducedMotionQuery reducesMotion = systemReducedMotionQuery(),
                                      QObject* parent = nullptr);

    // The host's fitting of the window; also announced as preferredHeightChanged().
    void setHeightCallback(HeightCallback callback) { m_heightCallback = std::move(callback); }

    QStringList pages() const;
    QStringList pageTitles() const;
    QStringList pageSymbols() const;
    QString page() const override { return settings_pages::key(m_page); }
    settings_pages::Page currentPage() const { return m_page; }
    int pageIndex() const;
    double pageDirection() const override { return m_pageDirection; }
    bool isMorphing() const override { return m_isMorphing; }
    int surfaceRevision() const override { return m_surfaceRevision; }
    bool hasReportedHeight() const { return m_hasReportedHeight; }
    KorvelPreferences* preferences() const { return m_preferences.data(); }
    int preferencesRevision() const { return m_preferencesRevision; }
    std::vector<KorvletDescriptor> orderedCatalog() const;
    QStringList supportedLocales() const { return m_supportedLocales; }
    void setSupportedLocales(const QStringList& identifiers);
    QString secondsUnit() const;
    QStringList iconStyleTitles() const;
    QStringList surfaceStyleTitles() const;
    const std::map<QString, double>& measuredHeights() const { return m_heights; }
    const KorvelSettingsSurfaceFrames& surfaceFrames() const { return m_frames; }

    // Shows the page with key `key`; the page already shown, or an unknown key, changes nothing.
    Q_INVOKABLE void select(const QString& key);
    // Shows the page `step` tabs away, round the ends.
    Q_INVOKABLE void selectAdjacent(int step);
    // Moves to the tab a key asks for (keyboard_keys::tabStep); false for any other key.
    Q_INVOKABLE bool selectForKey(int key, int modifiers);
    // A measured height of the header ("header") or of a page (its key), in points.
    Q_INVOKABLE void setMeasuredHeight(const QString& key, double height);
    void setSurfaceFrame(const QString& page, int slot, const QRectF& frame) override;
    void removeSurfaceFrame(const QString& page, int slot) override;
    double sectionOffset(const QString& owner, int slot) const override;
    QVariant sectionHeight(int slot) const override;
    // The target rectangle of the current page's plate `slot`, and whether it shows.
    Q_INVOKABLE QRectF plateRect(int slot) const;
    Q_INVOKABLE bool plateVisible(int slot) const;

    // The field of the preferences named `field`, as settings_binding::fieldValue gives it.
    Q_INVOKABLE QVariant preference(const QString& field) const;
    // Writes one field of the preferences; false for an unknown field or unfitting value.
    Q_INVOKABLE bool setPreference(const QString& field, const QVariant& value);
    // Switches a module on or off.
    Q_INVOKABLE void setModuleEnabled(const QString& moduleID, bool enabled);

signals:
    void preferencesChanged();
    void supportedLocalesChanged();
    // The height the window needs, and whether to animate to it.
    void preferredHeightChanged(double height, bool animated);
    void heightReported();

private:
    void reportPreferredHeight();
    void setMorphing(bool morphing);
    std::map<int, QRectF> currentFrames() const;

    QPointer<KorvelPreferences> m_preferences;
    std::vector<KorvletDescriptor> m_catalog;
    ReducedMotionQuery m_reducesMotion;
    HeightCallback m_heightCallback;
    settings_pages::Page m_page = settings_pages::Page::korvlets;
    double m_pageDirection = 1;
    bool m_isMorphing = false;
    QTimer m_morphEnd;
    std::map<QString, double> m_heights;
    KorvelSettingsSurfaceFrames m_frames;
    int m_surfaceRevision = 0;
    int m_preferencesRevision = 0;
    bool m_hasReportedHeight = false;
    QStringList m_supportedLocales;
};

} // namespace korvel
