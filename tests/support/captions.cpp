/*
 * Checks whether the label, button and group-box captions under a window fit the widgets that show
 * them, measuring each text with its widget's own font. cutCaptions walks the three kinds in turn
 * and compares each needed width, and height for wrapped text, with the room left inside the
 * widget. Button and title text first goes through shown, so access-key markers do not count.
 * describe turns each overflow into one report line.
 */
#include "captions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>

namespace testtools {
namespace {

// The caption as shown: a "&" marks the access key and is not drawn ("&&" draws one "&").
QString shown(QString text) {
  // "&&" goes to a placeholder first, so removing the single markers leaves it alone: "Save &&
  // &Quit" becomes "Save \x01 Quit", then "Save & Quit".
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(u'&');
  text.replace(QChar(1), u'&');
  return text;
}

// The widget is named by its object name, or by its class name when no object name is set.
QString describe(const QWidget* w, const QString& text, int needs, int has) {
  return QStringLiteral("%1: '%2' needs %3 px, has %4 px")
      .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName(),
           text)
      .arg(needs)
      .arg(has);
}

// The height that lines of wrapped text need: the last line needs no leading below it.
int linesHeight(const QFontMetrics& fm, const QRect& bounds) {
  // The line count is the bounding height over the line spacing, rounded and at least one. With
  // spacing 16 and height 15, bounds of 48 give 3 lines and 2*16+15 = 47 px.
  const int lines = qMax(1, qRound(bounds.height() / double(fm.lineSpacing())));
  return (lines - 1) * fm.lineSpacing() + fm.height();
}

}  // namespace

QStringList cutCaptions(const QWidget* window, ButtonText buttons) {
  QStringList cut;
  const auto check = [&cut](const QWidget* w, const QString& text, int needs, int has) {
    if (needs > has) cut.append(describe(w, text, needs, has));
  };
  for (const QLabel* l : window->findChildren<QLabel*>()) {
    const QString text = l->text();
    // Rich text is skipped, since its markup would be measured as visible characters.
    if (text.isEmpty() || l->textFormat() == Qt::RichText) continue;
    const QFontMetrics fm(l->font());
    const QRect room =
        l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    if (l->wordWrap()) {
      // The very tall rectangle means only the width limits the wrap, so the bounds show the
      // height the text really needs.
      const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
      check(l, text, linesHeight(fm, need), room.height());
      check(l, text, need.width(), room.width());
    } else {
      check(l, text, fm.horizontalAdvance(text), room.width());
    }
  }
  for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    // The text is measured as shown, but the wrapping path below passes the raw text with
    // TextShowMnemonic, which drops the markers itself.
    const QString text = shown(b->text());
    if (text.isEmpty()) continue;
    const QFontMetrics fm(b->font());
    const QStyle* style = b->style();
    if (qobject_cast<const QRadioButton*>(b) || qobject_cast<const QCheckBox*>(b)) {
      const bool radio = qobject_cast<const QRadioButton*>(b) != nullptr;
      // The indicator and its gap to the label sit beside the text, so they are added to its
      // advance and checked against the whole button width.
      const int indicator =
          style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                             nullptr, b) +
          style->pixelMetric(
              radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr,
              b);
      check(b, text, indicator + fm.horizontalAdvance(text), b->width());
    } else if (qobject_cast<const QPushButton*>(b)) {
      // The frame and its margin take a few pixels on each side.
      const QRect room = b->rect().adjusted(4, 2, -4, -2);
      if (buttons == ButtonText::Wraps) {
        const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                           Qt::TextWordWrap | Qt::TextShowMnemonic, b->text());
        check(b, text, linesHeight(fm, need), room.height());
        check(b, text, need.width(), room.width());
      } else {
        check(b, text, fm.horizontalAdvance(text), room.width());
      }
    }
  }
  for (const QGroupBox* g : window->findChildren<QGroupBox*>()) {
    const QString text = shown(g->title());
    if (text.isEmpty()) continue;
    // The frame's title sits in from its left edge, in the window's style.
    const QFontMetrics fm(g->font());
    // 16 px are added for that inset before comparing with the box's width.
    check(g, text, fm.horizontalAdvance(text) + 16, g->width());
  }
  return cut;
}

}  // namespace testtools
