#pragma once
// The progress of one notes run: every report is the larger of the last one and the new
// value, so the caller never sees it go back.

#include <functional>

namespace korvel::MeetingNotesPipeline {

class Progress {
public:
    explicit Progress(std::function<void(double)> callback) : m_callback(std::move(callback)) {}

    // Reports the larger of `value` and the last report.
    void report(double value)
    {
        if (value > m_reported)
            m_reported = value;
        if (m_callback)
            m_callback(m_reported);
    }
    double reported() const { return m_reported; }

private:
    std::function<void(double)> m_callback;
    double m_reported = 0;
};

} // namespace korvel::MeetingNotesPipeline
