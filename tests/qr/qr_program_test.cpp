// The QR program run as the label program runs it, by the label program's own call: Qr.jar in
// a program folder, the request in tmp/qr.xml, "java -jar Qr.jar" with the program folder as
// the current folder and no arguments. Every picture it writes is read back with zbarimg.

#include "pack_tag/gera_qrcode.h"
#include "platform/text.h"
#include "tests/support/tools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Lists compared as one text per line, so a failure shows the names themselves.
std::string lines(const QStringList& list) { return list.join(u'\n').toStdString(); }

struct Outcome {
  bool finished = false;
  int exitCode = -1;
  QString errors;
};

// The label program shares its standard error with the QR program; for the block of one run,
// that of this process goes to a file, so the test reads what the QR program wrote there.
class StandardErrorToFile {
 public:
  explicit StandardErrorToFile(const QString& path) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC);
    if (saved_ >= 0 && fd >= 0) ::dup2(fd, 2);
    if (fd >= 0) ::close(fd);
  }
  ~StandardErrorToFile() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  StandardErrorToFile(const StandardErrorToFile&) = delete;
  StandardErrorToFile& operator=(const StandardErrorToFile&) = delete;

 private:
  int saved_ = -1;
};

// This process's locale, for the block: every locale variable removed and LC_ALL set to
// `locale`, as on a system where the label program starts under that locale.
class LocaleOfThisProcess {
 public:
  explicit LocaleOfThisProcess(const char* locale) {
    for (const QString& entry : QProcessEnvironment::systemEnvironment().toStringList()) {
      const QString name = entry.section(u'=', 0, 0);
      if (name == QLatin1String("LANG") || name == QLatin1String("LANGUAGE") ||
          name.startsWith(QLatin1String("LC_"))) {
        saved_.emplace_back(name.toLocal8Bit(), qgetenv(name.toLocal8Bit().constData()));
        qunsetenv(name.toLocal8Bit().constData());
      }
    }
    qputenv("LC_ALL", locale);
  }
  ~LocaleOfThisProcess() {
    qunsetenv("LC_ALL");
    for (const auto& [name, value] : saved_) qputenv(name.constData(), value);
  }
  LocaleOfThisProcess(const LocaleOfThisProcess&) = delete;
  LocaleOfThisProcess& operator=(const LocaleOfThisProcess&) = delete;

 private:
  std::vector<std::pair<QByteArray, QByteArray>> saved_;
};

struct Pack {
  QString code;
  QString destination;
};

// "<qrcode>", four lines per pack, "</qrcode>": Windows-1252, CR LF after every line, the
// code written unchanged.
QByteArray requestOf(const std::vector<Pack>& packs) {
  QStringList lines{QStringLiteral("<qrcode>")};
  for (const Pack& p : packs) {
    lines << QStringLiteral("<pack>") << QStringLiteral("   <codigo>") + p.code + "</codigo>"
          << QStringLiteral("   <destino>") + p.destination + "</destino>"
          << QStringLiteral("</pack>");
  }
  lines << QStringLiteral("</qrcode>");
  QByteArray bytes;
  for (const QString& l : lines) bytes += text::toCp1252(l) + "\r\n";
  return bytes;
}

class QrProgram : public ::testing::Test {
 protected:
  // A program folder `name` inside a fresh root, holding Qr.jar and an empty tmp folder.
  void makeProgramFolder(const QString& name = QStringLiteral("Etiquetas")) {
    root_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(root_->isValid());
    program_ = root_->filePath(name);
    ASSERT_TRUE(QDir().mkpath(program_ + "/tmp"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QR_JAR), program_ + "/Qr.jar"))
        << "no jar at " << QR_JAR;
  }

  QString tmp() const { return program_ + "/tmp"; }
  QString root() const { return root_->path(); }

  // The tmp folder as the label program names it in "<destino>": its backslashes doubled.
  QString destination() const {
    return QString(tmp() + "/").replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
  }

  void writeRequest(const QByteArray& bytes) const {
    QFile f(tmp() + "/qr.xml");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }

  void writeRequest(const QStringList& codes) const {
    std::vector<Pack> packs;
    for (const QString& c : codes) packs.push_back({c, destination()});
    writeRequest(requestOf(packs));
  }

  // One run of the QR program in the program folder, as the carton job makes it, with the
  // label program's own wait.
  Outcome run() const {
    Outcome r;
    if (!testtools::requireTool(QStringLiteral("java"))) return r;
    QTemporaryFile errors;
    if (!errors.open()) {
      ADD_FAILURE() << "no file for the standard error";
      return r;
    }
    ProcessResult result;
    {
      StandardErrorToFile redirect(errors.fileName());
      result = executa_programa_qr(testtools::findTool(QStringLiteral("java")), program_,
                                   QStringLiteral("Qr.jar"), kEsperaQrcodePadraoMs);
    }
    r.finished = result.started && result.finished && !result.timedOut;
    r.exitCode = result.exitCode;
    r.errors = QString::fromUtf8(errors.readAll());
    return r;
  }

  QStringList picturesIn(const QString& folder) const {
    return QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files | QDir::Hidden,
                                  QDir::Name);
  }

  // Every entry under the root, files and folders and links, relative to it.
  QStringList tree() const {
    QStringList entries;
    QDirIterator it(root(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) entries << QDir(root()).relativeFilePath(it.next());
    entries.sort();
    return entries;
  }

  // The tree is what it was `before`, plus these pictures of tmp.
  void expectOnlyPicturesAdded(const QStringList& before, const QStringList& codes) const {
    QStringList after = tree();
    for (const QString& code : codes) after.removeAll("Etiquetas/tmp/" + code + ".jpg");
    EXPECT_EQ(lines(after), lines(before)) << "a file appeared outside tmp or under another name";
    for (const QString& code : codes) expectPicture(code);
  }

  void expectPicture(const QString& code) const {
    const QString path = tmp() + "/" + code + ".jpg";
    ASSERT_TRUE(QFileInfo(path).isFile()) << "no picture " << path.toStdString();
    EXPECT_EQ(lines(testtools::decodeBarcodesInFile(path)), lines({"QR-Code:" + code}))
        << path.toStdString();
  }

  std::unique_ptr<QTemporaryDir> root_;
  QString program_;
};

const QStringList kAccentedCodes{
    QStringLiteral("CALÇADO-ÁÉÍÓÚ-ãõç-0042"),
    QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"),
    QStringLiteral("Sandália Nº 38 ½ «Verão»"),
};

TEST_F(QrProgram, WritesOnePictureOfEachCodeIntoTheTmpFolder) {
  const struct {
    const char* name;
    QStringList codes;
  } cases[] = {
      {"one code", {QStringLiteral("123")}},
      {"the codes of a carton product, in order",
       {QStringLiteral("7891234560012"), QStringLiteral("7891234560029"),
        QStringLiteral("PCK-000123-2")}},
      {"a long code", {QString(QStringLiteral("7891234560012-VOL")).repeated(6)}},
      {"codes with accents (Windows-1252)", kAccentedCodes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeProgramFolder();
    const QStringList& codes = c.codes;
    writeRequest(codes);
    const Outcome r = run();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    QStringList expected;
    for (const QString& code : codes) expected << code + ".jpg";
    expected.sort();
    EXPECT_EQ(lines(picturesIn(tmp())), lines(expected));
    for (const QString& code : codes) expectPicture(code);
  }
}

// The destination is the program folder's tmp folder with its backslashes doubled; blanks
// and other letters are written unchanged. On this file system a backslash is an ordinary
// letter of a folder name, so undoing the doubling is seen in where the picture lands.
TEST_F(QrProgram, FindsTheDestinationWhateverThePathOfTheProgramFolder) {
  for (const QString& folder : {QStringLiteral("Etiquetas"), QStringLiteral("Etiquetas São Paulo"),
                                QStringLiteral("lojas\\matriz\\etiquetas")}) {
    SCOPED_TRACE(folder.toStdString());
    makeProgramFolder(folder);
    writeRequest(QStringList{QStringLiteral("123")});
    const Outcome r = run();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    expectPicture(QStringLiteral("123"));
  }
}

// Under a locale whose file names are plain ASCII, pictures are still named in UTF-8, as the
// label program looks for them, wherever the program folder is.
TEST_F(QrProgram, NamesPicturesOfAccentedCodesUnderTheCLocaleToo) {
  for (const QString& folder :
       {QStringLiteral("Etiquetas"), QStringLiteral("Etiquetas São Paulo")}) {
    SCOPED_TRACE(folder.toStdString());
    makeProgramFolder(folder);
    writeRequest(kAccentedCodes);
    Outcome r;
    {
      LocaleOfThisProcess locale("C");
      r = run();
    }
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    for (const QString& code : kAccentedCodes) expectPicture(code);
  }
}

TEST_F(QrProgram, PassesOverPacksWithoutACodeOrADestinationAndGoesOn) {
  const auto good = [this](const QString& code) { return Pack{code, destination()}; };
  const struct {
    const char* name;
    Pack pack;
  } cases[] = {
      {"empty code, as a blank DEPARTAMENTO code is written", {QString(), destination()}},
      {"code of blanks", {QStringLiteral("   "), destination()}},
      {"empty destination", {QStringLiteral("SEM-DESTINO"), QString()}},
      {"destination folder that does not exist",
       {QStringLiteral("SEM-PASTA"), destination() + "nao-existe/"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeProgramFolder();
    writeRequest(requestOf({good(QStringLiteral("A1")), c.pack, good(QStringLiteral("B2"))}));
    const QStringList before = tree();
    const Outcome r = run();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(lines(picturesIn(tmp())), lines(QStringList{"A1.jpg", "B2.jpg"}));
    expectPicture(QStringLiteral("A1"));
    expectPicture(QStringLiteral("B2"));
    QStringList after = tree();
    after.removeAll("Etiquetas/tmp/A1.jpg");
    after.removeAll("Etiquetas/tmp/B2.jpg");
    EXPECT_EQ(lines(after), lines(before)) << "a folder or file appeared";
  }
}

TEST_F(QrProgram, PassesOverPacksWithAMissingElement) {
  makeProgramFolder();
  const QByteArray d = destination().toUtf8();
  writeRequest(
      "<qrcode>\r\n"
      "<pack>\r\n   <destino>" +
      d +
      "</destino>\r\n</pack>\r\n"
      "<pack>\r\n   <codigo>SEM-DESTINO</codigo>\r\n</pack>\r\n"
      "<pack>\r\n   <codigo/>\r\n   <destino>" +
      d +
      "</destino>\r\n</pack>\r\n"
      "<pack>\r\n   <codigo>C3</codigo>\r\n   <destino>" +
      d +
      "</destino>\r\n</pack>\r\n"
      "</qrcode>\r\n");
  const Outcome r = run();
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(lines(picturesIn(tmp())), lines(QStringList{"C3.jpg"}));
  EXPECT_FALSE(QFile::exists(program_ + "/SEM-DESTINO.jpg"));
  expectPicture(QStringLiteral("C3"));
}

TEST_F(QrProgram, RequestWithoutCodesWritesNothingAndEnds) {
  makeProgramFolder();
  writeRequest(QStringList{});
  const QStringList before = tree();
  const Outcome r = run();
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
  EXPECT_EQ(lines(tree()), lines(before));
}

// A code is only ever a file name inside the destination folder: one that names another
// folder is passed over, and the packs after it are still served.
TEST_F(QrProgram, NeverWritesOutsideTheDestinationFolder) {
  const QStringList escaping{
      QStringLiteral("../fora"),        QStringLiteral("../../fora"), QStringLiteral("sub/x"),
      QStringLiteral("sub/../../fora"), QStringLiteral("..\\fora"),   QStringLiteral("sub\\x"),
  };
  makeProgramFolder();
  ASSERT_TRUE(QDir().mkpath(tmp() + "/sub"));
  const QString absolute = root() + "/fora";  // "/…/fora" as a code
  QStringList codes = escaping;
  codes << absolute << QStringLiteral("DEPOIS");
  writeRequest(codes);
  const QStringList before = tree();
  const Outcome r = run();
  ASSERT_TRUE(r.finished);
  EXPECT_NE(r.exitCode, 0);
  expectOnlyPicturesAdded(before, {QStringLiteral("DEPOIS")});
}

// Dots alone are ordinary names once ".jpg" is added: they stay inside the folder.
TEST_F(QrProgram, CodesOfDotsArePlainNamesInsideTheFolder) {
  makeProgramFolder();
  writeRequest(QStringList{QStringLiteral("."), QStringLiteral("..")});
  const Outcome r = run();
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(lines(picturesIn(tmp())), lines(QStringList{"...jpg", "..jpg"}));
  expectPicture(QStringLiteral("."));
  expectPicture(QStringLiteral(".."));
}

// A picture already there is replaced; a link under the picture's name is replaced too,
// never written through.
TEST_F(QrProgram, ReplacesWhatIsUnderThePictureNameWithoutFollowingLinks) {
  makeProgramFolder();
  const QString outside = root() + "/alvo.jpg";
  {
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("original");
    QFile old(tmp() + "/123.jpg");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old picture");
  }
  ASSERT_TRUE(QFile::link(outside, tmp() + "/LINK.jpg"));
  writeRequest(QStringList{QStringLiteral("123"), QStringLiteral("LINK")});
  const Outcome r = run();
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
  expectPicture(QStringLiteral("123"));
  EXPECT_FALSE(QFileInfo(tmp() + "/LINK.jpg").isSymLink());
  expectPicture(QStringLiteral("LINK"));
  QFile f(outside);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().toStdString(), "original");
}

// A DOCTYPE is refused outright: no entity is resolved, the file it points to is not read
// into any picture, and nothing is written at all.
TEST_F(QrProgram, RefusesRequestsWithADoctype) {
  makeProgramFolder();
  const QString secret = root() + "/segredo.txt";
  {
    QFile f(secret);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SEGREDO");
    QFile dtd(root() + "/req.dtd");
    ASSERT_TRUE(dtd.open(QIODevice::WriteOnly));
    dtd.write("<!ENTITY x SYSTEM \"file://" + secret.toUtf8() + "\">");
  }
  const QByteArray d = destination().toUtf8();
  const QByteArray fileUrl = "file://" + secret.toUtf8();
  const QByteArray pack =
      "<pack>\r\n   <codigo>OK</codigo>\r\n   <destino>" + d + "</destino>\r\n</pack>\r\n";
  const struct {
    const char* name;
    QByteArray request;
  } cases[] = {
      {"external entity as the code", "<!DOCTYPE qrcode [<!ENTITY x SYSTEM \"" + fileUrl +
                                          "\">]>\r\n<qrcode>\r\n" + pack +
                                          "<pack>\r\n   <codigo>&x;</codigo>\r\n   <destino>" + d +
                                          "</destino>\r\n</pack>\r\n</qrcode>\r\n"},
      {"external entity as the destination",
       "<!DOCTYPE qrcode [<!ENTITY x SYSTEM \"" + fileUrl + "\">]>\r\n<qrcode>\r\n" + pack +
           "<pack>\r\n   <codigo>X</codigo>\r\n   <destino>&x;</destino>\r\n</pack>\r\n"
           "</qrcode>\r\n"},
      {"entity from an external DTD", "<!DOCTYPE qrcode SYSTEM \"file://" + root().toUtf8() +
                                          "/req.dtd\">\r\n<qrcode>\r\n" + pack +
                                          "<pack>\r\n   <codigo>&x;</codigo>\r\n   <destino>" + d +
                                          "</destino>\r\n</pack>\r\n</qrcode>\r\n"},
      {"internal entities",
       "<!DOCTYPE qrcode [<!ENTITY a \"AAAAAAAA\"><!ENTITY b \"&a;&a;&a;&a;\">]>\r\n"
       "<qrcode>\r\n" +
           pack + "<pack>\r\n   <codigo>&b;</codigo>\r\n   <destino>" + d +
           "</destino>\r\n</pack>\r\n</qrcode>\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(tmp()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(tmp()));
    writeRequest(c.request);
    const QStringList before = tree();
    const Outcome r = run();
    ASSERT_TRUE(r.finished);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(lines(tree()), lines(before));
  }
}

// The whole request is read before anything is written: a request that is not well-formed
// yields no picture, not even for the packs before the fault, and the program ends.
TEST_F(QrProgram, MalformedRequestWritesNothingAndEnds) {
  makeProgramFolder();
  const QByteArray d = destination().toUtf8();
  const QByteArray good =
      requestOf({{QStringLiteral("A1"), destination()}, {QStringLiteral("B2"), destination()}});
  const struct {
    const char* name;
    std::optional<QByteArray> request;  // none: no request file at all
  } cases[] = {
      {"no request file", std::nullopt},
      {"empty file", QByteArray()},
      {"cut short", good.left(good.size() - 12)},
      {"root never closed", good.left(good.indexOf("</qrcode>"))},
      {"unclosed element",
       "<qrcode>\r\n<pack>\r\n   <codigo>A1</codigo>\r\n   <destino>" + d +
           "</destino>\r\n</pack>\r\n<pack>\r\n   <codigo>B2\r\n</pack>\r\n</qrcode>\r\n"},
      {"a code with an ampersand, written unescaped",
       "<qrcode>\r\n<pack>\r\n   <codigo>A1</codigo>\r\n   <destino>" + d +
           "</destino>\r\n</pack>\r\n<pack>\r\n   <codigo>P&D</codigo>\r\n   <destino>" + d +
           "</destino>\r\n</pack>\r\n</qrcode>\r\n"},
      {"not XML", "codigo=A1;destino=" + d + "\r\n"},
      {"another root element", "<pedido>\r\n<pack>\r\n   <codigo>A1</codigo>\r\n   <destino>" + d +
                                   "</destino>\r\n</pack>\r\n</pedido>\r\n"},
      {"two root elements", good + good},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(tmp()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(tmp()));
    if (c.request) writeRequest(*c.request);
    const QStringList before = tree();
    const Outcome r = run();
    ASSERT_TRUE(r.finished);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(lines(tree()), lines(before));
  }
}

// The carton label paints the picture into a 42 x 42 mm box. The JPEG keeps the modules
// pure black and white, and the picture still reads once scaled smoothly to that box at
// label printer resolutions.
TEST_F(QrProgram, PicturesSurviveCompressionAndScalingToTheLabelBox) {
  makeProgramFolder();
  const QStringList codes{QStringLiteral("1"), QStringLiteral("7891234560012|VOL 001-120"),
                          QString(QStringLiteral("PCK-7891234560012-ÇÃ-")).repeated(5)};
  writeRequest(codes);
  const Outcome r = run();
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
  QTemporaryDir scaled;
  for (const QString& code : codes) {
    SCOPED_TRACE(code.toStdString());
    const QImage picture(tmp() + "/" + code + ".jpg");
    ASSERT_FALSE(picture.isNull());
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    int blurred = 0;
    for (int y = 0; y < grey.height(); ++y) {
      const uchar* line = grey.constScanLine(y);
      for (int x = 0; x < grey.width(); ++x) blurred += line[x] > 24 && line[x] < 231;
    }
    EXPECT_EQ(blurred, 0) << "grey pixels in the picture";
    for (const int dpi : {203, 300}) {
      const int side = qRound(42.0 / 25.4 * dpi);
      const QString path = scaled.filePath(QStringLiteral("%1.png").arg(dpi));
      ASSERT_TRUE(
          picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(path));
      EXPECT_EQ(lines(testtools::decodeBarcodesInFile(path)), lines({"QR-Code:" + code}))
          << dpi << " dpi";
    }
  }
}

// Pictures go only into the folder that holds the request: a pack whose destination is any
// other folder, however it is spelled, is passed over and the other packs are still made.
TEST_F(QrProgram, WritesOnlyIntoTheFolderOfTheRequest) {
  makeProgramFolder();
  ASSERT_TRUE(QDir().mkpath(program_ + "/outra"));
  ASSERT_TRUE(QDir().mkpath(tmp() + "/sub"));
  ASSERT_TRUE(QFile::link(root(), tmp() + "/atalho"));
  const struct {
    const char* name;
    QString destination;
  } cases[] = {
      {"an absolute folder elsewhere", root() + "/"},
      {"the program folder", program_ + "/"},
      {"up and out", destination() + "../"},
      {"up and back into a sibling", destination() + "../outra/"},
      {"a folder inside tmp", destination() + "sub/"},
      {"a link inside tmp to elsewhere", destination() + "atalho/"},
      {"a relative name from the current folder", QStringLiteral("outra")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(tmp()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(tmp() + "/sub"));
    ASSERT_TRUE(QFile::link(root(), tmp() + "/atalho"));
    writeRequest(requestOf({{QStringLiteral("A1"), destination()},
                            {QStringLiteral("FORA"), c.destination},
                            {QStringLiteral("B2"), QStringLiteral("tmp/")}}));
    const QStringList before = tree();
    const Outcome r = run();
    ASSERT_TRUE(r.finished);
    EXPECT_NE(r.exitCode, 0);
    // The tmp folder by a relative name is still the request's folder.
    expectOnlyPicturesAdded(before, {QStringLiteral("A1"), QStringLiteral("B2")});
  }
}

// The label program nests three deep. A request nested deeper, even far deeper than any
// stack holds, is refused as unreadable, and nothing is written.
TEST_F(QrProgram, RefusesRequestsNestedDeeperThanTheLabelProgramWrites) {
  makeProgramFolder();
  const QByteArray d = destination().toUtf8();
  const QByteArray pack =
      "<pack>\r\n   <codigo>A1</codigo>\r\n   <destino>" + d + "</destino>\r\n</pack>\r\n";
  const struct {
    const char* name;
    int depth;
  } cases[] = {{"one level too deep", 1}, {"a hundred thousand levels", 100000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(tmp()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(tmp()));
    const QByteArray open = QByteArray("<b>").repeated(c.depth);
    const QByteArray close = QByteArray("</b>").repeated(c.depth);
    writeRequest("<qrcode>\r\n" + pack + "<pack>\r\n   <codigo>" + open + "X" + close +
                 "</codigo>\r\n   <destino>" + d + "</destino>\r\n</pack>\r\n</qrcode>\r\n");
    const QStringList before = tree();
    const Outcome r = run();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1) << r.errors.toStdString();
    EXPECT_FALSE(r.errors.contains("StackOverflow")) << r.errors.toStdString();
    EXPECT_EQ(lines(tree()), lines(before));
  }
}

// A code whose picture name would pass 255 bytes gets no picture, and no time is spent
// encoding it: the packs around it are served.
TEST_F(QrProgram, PassesOverCodesTooLongForAFileName) {
  makeProgramFolder();
  const QString longest(251, u'7');                   // "<code>.jpg": 255 bytes
  const QString accented = QString(125, u'é') + "x";  // 126 letters, 255 bytes with ".jpg"
  writeRequest(QStringList{QStringLiteral("A1"), QString(252, u'7'), QString(10 << 20, u'8'),
                           QString(126, u'é'), longest, accented, QStringLiteral("B2")});
  const Outcome r = run();
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 2) << r.errors.toStdString();
  QStringList expected{"A1.jpg", "B2.jpg", longest + ".jpg", accented + ".jpg"};
  expected.sort();
  EXPECT_EQ(lines(picturesIn(tmp())), lines(expected));
  expectPicture(longest);
  expectPicture(QStringLiteral("B2"));
}

}  // namespace
