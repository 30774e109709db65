/*
 * Computes Code 128 values without drawing. Code128Walker pushes each symbol value into the
 * caller's vector while summing the weighted check, walkCode128 turns a raised error into a
 * partial walk, and code128Modules maps the values to modules. CountCode128Symbols repeats the
 * walker's split into code sets, so the two must change together.
 */
#include "code128_symbols.h"

#include "bar_errors.h"

#include <limits>

namespace barcode {
namespace {

constexpr int kMinRunForCodeC = 4;

bool isDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

// The encoding of one text, symbol by symbol, with the standard check sum: the start value
// plus each following symbol's value times its position.
class Code128Walker {
 public:
  Code128Walker(std::vector<int>& values, SwitchWeighing switchWeighing)
      : tables_(InitCode128Tables()), values_(values), switchWeighing_(switchWeighing) {}

  // Example: "AB1234" gives start 104, "A" 33, "B" 34, switch 99 and pairs 12 and 34. The sum is
  // 104 + 33 + 68 + 297 + 48 + 170 = 720, so the check is 720 % 103 = 102.
  void walk(const QString& text) {
    qsizetype runLength = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (isDigit(text.at(i))) {
        ++runLength;
        continue;
      }
      // A run of digits that a letter follows stays in code set B.
      for (qsizetype j = i - runLength; j <= i; ++j) addCharB(text.at(j));
      runLength = 0;
    }
    const QString run = text.right(runLength);
    if (runLength >= kMinRunForCodeC) {
      // An odd run leaves its first digit in code set B so that the rest pair up. Example: "12345"
      // gives 104, 17, 99, 23, 45, with check 568 % 103 = 53.
      if (runLength % 2 == 1) addCharB(run.at(0));
      addDigitsC(runLength % 2 == 1 ? run.mid(1) : run);
    } else {
      for (const QChar ch : run) addCharB(ch);
    }
    // An empty text still gets its start character, so the symbol can be read.
    if (values_.empty()) start(kCode128StartB);
    // An empty text gives start 104 and check 104 % 103 = 1.
    values_.push_back(static_cast<int>(checksum_ % 103));
  }

 private:
  void start(int startValue) {
    values_.push_back(startValue);
    checksum_ += startValue;
    codeSet_ = startValue;
  }

  void nextPosition() {
    if (position_ == std::numeric_limits<std::int16_t>::max()) throw overflowError(kCode128Source);
    ++position_;
  }

  void addWeight(long long weight) {
    checksum_ += weight;
    if (checksum_ > std::numeric_limits<std::int32_t>::max()) throw overflowError(kCode128Source);
  }

  void addCharB(QChar ch) {
    if (codeSet_ == 0) start(kCode128StartB);
    // A character's value is its offset from the blank, so "A" is 33.
    const qsizetype value = tables_.charSet.indexOf(ch);
    // This is thrown before anything is pushed, so the walk keeps only the earlier values.
    if (value < 0) throw invalidCharacterError(kCode128Source);
    nextPosition();
    addWeight(static_cast<long long>(value) * position_);
    values_.push_back(static_cast<int>(value));
  }

  void addDigitsC(const QString& evenRun) {
    if (codeSet_ == 0) {
      // A text of digits only starts directly in code set C, with no switch and no position used.
      // Example: "1234" gives 105, 12, 34, with check 185 % 103 = 82.
      start(kCode128StartC);
    } else {
      // AfterDrawing pushes the switch before its weight is checked, so an overflow leaves the
      // switch in values. BeforeDrawing pushes it afterwards, so an overflow leaves it out.
      if (switchWeighing_ == SwitchWeighing::AfterDrawing) values_.push_back(kCode128CodeC);
      nextPosition();
      addWeight(multiplyInt16(kCode128CodeC, position_, kCode128Source));
      if (switchWeighing_ == SwitchWeighing::BeforeDrawing) values_.push_back(kCode128CodeC);
      codeSet_ = kCode128CodeC;
    }
    // All pairs are drawn before they are weighed.
    std::vector<int> pairs;
    for (qsizetype i = 0; i + 1 < evenRun.size(); i += 2)
      pairs.push_back(evenRun.mid(i, 2).toInt());
    values_.insert(values_.end(), pairs.begin(), pairs.end());
    for (const int pair : pairs) {
      nextPosition();
      // A pair of 99 at position 331 weighs 32769 and raises the overflow error.
      addWeight(multiplyInt16(pair, position_, kCode128Source));
    }
  }

  const Code128Tables tables_;
  std::vector<int>& values_;
  SwitchWeighing switchWeighing_;
  int codeSet_ = 0;  // 0 until the start character is drawn
  int position_ = 0;
  // The sum is kept in 64 bits; addWeight raises the overflow error once it passes the 32-bit
  // maximum.
  long long checksum_ = 0;
};

}  // namespace

Code128Tables InitCode128Tables() {
  Code128Tables t;
  for (char16_t c = u' '; c <= u'~'; ++c) t.charSet.append(QChar(c));
  // Bar and space widths of each value, widest element 4 modules, as the standard lists them.
  static constexpr const char* kWidths[106] = {
      "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  // 0
      "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222",  // 8
      "123122", "123221", "223211", "221132", "221231", "213212", "223112", "312131",  // 16
      "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321",  // 24
      "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",  // 32
      "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121",  // 40
      "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321",  // 48
      "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224",  // 56
      "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",  // 64
      "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  // 72
      "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",  // 80
      "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  // 88
      "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412",  // 96
      "211214", "211232",                                                              // 104
  };
  for (int v = 0; v < 106; ++v) {
    QString modules;
    bool bar = true;
    // Each digit is a run of that many modules, alternating bar and space and starting with a bar.
    // Digits 3 and 1 would give "1110".
    for (const char* w = kWidths[v]; *w != '\0'; ++w, bar = !bar)
      modules += QString(*w - '0', bar ? u'1' : u'0');
    t.patterns[v] = modules;
  }
  return t;
}

std::int16_t CountCode128Symbols(const QString& text) {
  long long count = 0;
  qsizetype runLength = 0;
  bool anyInCodeB = false;
  for (const QChar ch : text) {
    if (isDigit(ch)) {
      ++runLength;
      continue;
    }
    // The pending digits and the letter each cost one symbol in code set B.
    count += runLength + 1;
    anyInCodeB = true;
    runLength = 0;
  }
  if (runLength >= kMinRunForCodeC) {
    if (runLength % 2 == 1) anyInCodeB = true;
    // A code C run costs its pairs, one switch when any code B character comes before it, and one
    // more symbol for an odd first digit. Example: "AB1234" counts 2 + 1 + 2 = 5.
    count += runLength % 2 + (anyInCodeB ? 1 : 0) + runLength / 2;
  } else {
    count += runLength;
  }
  if (count > std::numeric_limits<std::int16_t>::max()) throw overflowError(kCode128Source);
  return static_cast<std::int16_t>(count);
}

Code128Walk walkCode128(const QString& text, SwitchWeighing switchWeighing) {
  Code128Walk walk;
  try {
    Code128Walker(walk.values, switchWeighing).walk(text);
  } catch (const AppError& e) {
    walk.error = e;
  }
  return walk;
}

QString code128Modules(const Code128Walk& walk) {
  const Code128Tables t = InitCode128Tables();
  QString out;
  for (const int v : walk.values) out += t.patterns[v];
  // A failed walk gets no stop pattern, so the drawn symbol stays incomplete.
  if (!walk.error) out += kCode128Stop;
  return out;
}

}  // namespace barcode
