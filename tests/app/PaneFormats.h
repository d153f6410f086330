// What a pane shows, fragment by fragment: text, font family, size, weight.
#ifndef ACIP_TESTS_APP_PANEFORMATS_H_
#define ACIP_TESTS_APP_PANEFORMATS_H_

#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <ostream>
#include <vector>

struct Fragment {
  QString text;
  QString family;    // "" when the fragment names none.
  double pointSize;  // -1 when not set.
  int pixelSize;     // -1 when not set.
  bool bold;

  bool operator==(const Fragment&) const = default;
};

// Failures print texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const Fragment& f, std::ostream* os) {
  *os << "{\"" << f.text.toStdString() << "\", " << f.family.toStdString() << ", pt " << f.pointSize
      << ", px " << f.pixelSize << (f.bold ? ", bold}" : "}");
}

// The fragments of every block of pane, in order; paragraph ends are not fragments.
inline std::vector<Fragment> Fragments(const QTextEdit& pane) {
  std::vector<Fragment> out;
  for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextFragment fragment = it.fragment();
      QTextCharFormat format = fragment.charFormat();
      out.push_back({
          fragment.text(),
          format.fontFamilies().toStringList().value(0),
          format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : -1,
          format.hasProperty(QTextFormat::FontPixelSize)
              ? format.intProperty(QTextFormat::FontPixelSize)
              : -1,
          format.fontWeight() >= QFont::Bold,
      });
    }
  }
  return out;
}

#endif  // ACIP_TESTS_APP_PANEFORMATS_H_
