#pragma once
// The progress page's hint line: its text may run over several lines, and
// is broken only between words; a path stays whole on one line, its middle
// elided when it is longer than a line. text() keeps the text as it was
// given; the label paints the lines laid out for its width.

#include <QLabel>

class QFontMetrics;

namespace zarvo {

// The text ('\n' between its lines) broken into lines of at most width
// pixels. A word beginning with '/' begins a path; it runs on to the last
// word holding a '/' before the next path (folder names with blanks).
QString LaidOutLines(const QString& text, const QFontMetrics& metrics, int width);

class HintLabel : public QLabel {
    Q_OBJECT
public:
    explicit HintLabel(QWidget* parent);

    // What the label shows.
    QString laidOutText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zarvo
