/*
 * Holds the selected page, the measured heights and the plate frames, and derives from them what
 * the view and the window show. A page change sets the direction and starts the morph, then
 * switches the page and reports a height. New measurements lead to the same report, which waits
 * until both the header and the current page are measured. Preference writes go out as an edited
 * copy, and changes come back through valuesChanged as a rising revision.
 */
#include "Settings/KorvelSettingsController.h"

#include "Rendering/Design/Controls/KeyboardNavigation.h"
#include "Rendering/Design/WindowStyle/KorvelSettingsMotion.h"
#include "Settings/KorvelSettingsBinding.h"
#include "Settings/KorvelSettingsFormat.h"
#include "Shared/Preferences/KorvelPreferences.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace korvel {

namespace settings_pages {

Page adjacent(Page page, int step)
{
    // Signed, so that a negative step stays negative in the sum below.
    const auto count = std::ptrdiff_t(allPages.size());
    const std::ptrdiff_t index = std::find(allPages.begin(), allPages.end(), page) - allPages.begin();
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again. With five pages, step -1 from index 0 gives -1, then 4, the last
    // page. Step 2 from index 4 gives 6, then 1.
    return allPages[std::size_t(((index + step) % count + count) % count)];
}

} // namespace settings_pages

namespace settings_height {

std::optional<double> preferredHeight(const std::map<QString, double>& heights, const QString& page)
{
    const auto header = heights.find(QString::fromLatin1(settings_pages::headerKey));
    const auto content = heights.find(page);
    if (header == heights.end() || content == heights.end())
        return std::nullopt;
    // Written as a negated comparison so that NaN is refused along with zero and negative heights.
    if (!(header->second > 0) || !(content->second > 0))
        return std::nullopt;
    return std::ceil(header->second + content->second);
}

} // namespace settings_height

using settings_pages::Page;

KorvelSettingsController::KorvelSettingsController(KorvelPreferences* preferences,
                                                   std::vector<KorvletDescriptor> catalog,
                                                   ReducedMotionQuery reducesMotion, QObject* parent)
    : KorvelSettingsLayout(parent), m_preferences(preferences), m_catalog(std::move(catalog)),
      m_reducesMotion(std::move(reducesMotion))
{
    m_morphEnd.setSingleShot(true);
    // A coarse timer may fire up to 5 % early, before the selection spring has settled.
    m_morphEnd.setTimerType(Qt::PreciseTimer);
    m_morphEnd.setInterval(settings_motion::durationMilliseconds(settings_motion::Spring::selection));
    connect(&m_morphEnd, &QTimer::timeout, this, [this] { setMorphing(false); });
    // Preferences may be null. The methods that use them then return an empty result, return false
    // or do nothing.
    if (m_preferences)
        connect(m_preferences, &KorvelPreferences::valuesChanged, this, [this] {
            // Raised before the signal, so a handler already reads the new revision.
            ++m_preferencesRevision;
            emit preferencesChanged();
        });
}

QStringList KorvelSettingsController::pages() const
{
    QStringList keys;
    for (const Page page : settings_pages::allPages)
        keys << settings_pages::key(page);
    return keys;
}

QStringList KorvelSettingsController::pageTitles() const
{
    QStringList titles;
    for (const Page page : settings_pages::allPages)
        titles << settings_pages::title(page);
    return titles;
}

QStringList KorvelSettingsController::pageSymbols() const
{
    QStringList symbols;
    for (const Page page : settings_pages::allPages)
        symbols << settings_pages::symbol(page);
    return symbols;
}

int KorvelSettingsController::pageIndex() const
{
    return int(std::find(settings_pages::allPages.begin(), settings_pages::allPages.end(), m_page)
               - settings_pages::allPages.begin());
}

std::vector<KorvletDescriptor> KorvelSettingsController::orderedCatalog() const
{
    // Without preferences the order passed on is an empty list.
    return korvel::orderedCatalog(m_preferences ? m_preferences->orderedIDs() : QStringList(), m_catalog);
}

void KorvelSettingsController::setSupportedLocales(const QStringList& identifiers)
{
    if (m_supportedLocales == identifiers)
        return;
    m_supportedLocales = identifiers;
    emit supportedLocalesChanged();
}

QString KorvelSettingsController::secondsUnit() const { return settings_format::secondsUnit(); }

QStringList KorvelSettingsController::iconStyleTitles() const
{
    return {QCoreApplication::translate("KorvelSettingsView", "Individual",
                                        "Icon color style: each Korvlet keeps its own color"),
            QCoreApplication::translate("KorvelSettingsView", "Monochrome",
                                        "Icon color style: all Korvlets use one color")};
}

QStringList KorvelSettingsController::surfaceStyleTitles() const
{
    QStringList titles;
    // The titles follow the case order, so a title's position is also the position of its case.
    for (const KorvelSurfaceStyle style : allCases<KorvelSurfaceStyle>())
        titles << title(style);
    return titles;
}

void KorvelSettingsController::select(const QString& key)
{
    const std::optional<Page> next = settings_pages::fromKey(key);
    if (!next || *next == m_page)
        return;
    const auto index = [](Page page) {
        return std::find(settings_pages::allPages.begin(), settings_pages::allPages.end(), page)
               - settings_pages::allPages.begin();
    };
    // Worked out while m_page still holds the old page. Going from index 1 to index 3 gives 1, and
    // going back gives -1.
    m_pageDirection = index(m_page) < index(*next) ? 1 : -1;
    // The query is tested before the call because calling an empty std::function throws. No query
    // counts as full motion.
    if (!(m_reducesMotion && m_reducesMotion())) {
        setMorphing(true);
        // Starting a running timer restarts it, so quick page changes keep one morph going until
        // the last one has had its full time.
        m_morphEnd.start();
    }
    m_page = *next;
    // Direction and morphing are already set, so handlers of this signal see the state of the new
    // change.
    emit pageChanged();
    // Must follow the switch, since the report looks up the height of the current page.
    reportPreferredHeight();
}

void KorvelSettingsController::selectAdjacent(int step)
{
    select(settings_pages::key(settings_pages::adjacent(m_page, step)));
}

bool KorvelSettingsController::selectForKey(int key, int modifiers)
{
    const int step = keyboard_keys::tabStep(key, Qt::KeyboardModifiers(modifiers));
    if (step == 0)
        return false;
    selectAdjacent(step);
    return true;
}

void KorvelSettingsController::setMorphing(bool morphing)
{
    if (m_isMorphing == morphing)
        return;
    m_isMorphing = morphing;
    emit morphingChanged();
}

void KorvelSettingsController::setMeasuredHeight(const QString& key, double height)
{
    // Rounding up before the comparison absorbs small layout changes: 300.2 and 300.7 both become
    // 301, and the second one causes no report.
    const double rounded = std::ceil(height);
    const auto found = m_heights.find(key);
    if (found != m_heights.end() && found->second == rounded)
        return;
    m_heights[key] = rounded;
    // The report is about the current page, whichever key was measured, so measuring a hidden page
    // can repeat the same height.
    reportPreferredHeight();
}

void KorvelSettingsController::setSurfaceFrame(const QString& page, int slot, const QRectF& frame)
{
    // try_emplace() leaves an existing entry alone and returns it, so one lookup serves both the
    // new and the known plate.
    auto [entry, inserted] = m_frames.try_emplace({page, slot}, frame);
    if (!inserted) {
        // An unchanged frame ends here, without a new revision or signal.
        if (entry->second == frame)
            return;
        entry->second = frame;
    }
    ++m_surfaceRevision;
    emit surfaceFramesChanged();
}

void KorvelSettingsController::removeSurfaceFrame(const QString& page, int slot)
{
    if (m_frames.erase({page, slot}) == 0)
        return;
    ++m_surfaceRevision;
    emit surfaceFramesChanged();
}

double KorvelSettingsController::sectionOffset(const QString& owner, int slot) const
{
    return settings_geometry::sectionOffset(m_frames, page(), owner, slot);
}

QVariant KorvelSettingsController::sectionHeight(int slot) const
{
    const std::optional<double> height = settings_geometry::sectionHeight(m_frames, page(), slot);
    // An invalid variant, undefined in QML, tells a missing height from a height of 0.
    return height ? QVariant(*height) : QVariant();
}

// Drops the page from the keys, leaving the current page's frames by slot as plateRect() passes
// them on.
std::map<int, QRectF> KorvelSettingsController::currentFrames() const
{
    std::map<int, QRectF> frames;
    const QString current = page();
    for (const auto& [id, frame] : m_frames)
        if (id.page == current)
            frames.emplace(id.slot, frame);
    return frames;
}

QRectF KorvelSettingsController::plateRect(int slot) const
{
    QRectF rect = settings_geometry::plateRect(currentFrames(), slot);
    // A negative size becomes 0 while the left and top edges stay in place.
    rect.setWidth(std::max(rect.width(), 0.0));
    rect.setHeight(std::max(rect.height(), 0.0));
    return rect;
}

bool KorvelSettingsController::plateVisible(int slot) const { return m_frames.contains({page(), slot}); }

QVariant KorvelSettingsController::preference(const QString& field) const
{
    return m_preferences ? settings_binding::fieldValue(m_preferences->values(), field) : QVariant();
}

bool KorvelSettingsController::setPreference(const QString& field, const QVariant& value)
{
    if (!m_preferences)
        return false;
    KorvelPreferencesValues next = m_preferences->values();
    // The edit is made on the copy, so a refused value returns before the preferences are touched.
    if (!settings_binding::assignField(next, field, value))
        return false;
    m_preferences->setValues(std::move(next));
    return true;
}

void KorvelSettingsController::setModuleEnabled(const QString& moduleID, bool enabled)
{
    if (m_preferences)
        m_preferences->setEnabled(enabled, moduleID);
}

void KorvelSettingsController::reportPreferredHeight()
{
    const std::optional<double> height = settings_height::preferredHeight(m_heights, page());
    // A page not measured yet reports nothing. The report follows once setMeasuredHeight()
    // delivers the missing height.
    if (!height)
        return;
    // Read before the flag is set below, so the first report is never animated: there is no
    // earlier height to move from.
    const bool animated = m_hasReportedHeight && !(m_reducesMotion && m_reducesMotion());
    // Kept in a local because the flag is already true when the callback and the signal run.
    // heightReported() is thus emitted once.
    const bool first = !m_hasReportedHeight;
    m_hasReportedHeight = true;
    if (m_heightCallback)
        m_heightCallback(*height, animated);
    emit preferredHeightChanged(*height, animated);
    if (first)
        emit heightReported();
}

} // namespace korvel

#include "moc_KorvelSettingsController.cpp"
