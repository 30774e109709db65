/*
 * Turns a recorded job into a tab-separated text of drawing steps, then replays that text into a
 * PDF with one QPrinter and one QPainter and prints its time, memory and page faults. The writer
 * hashes every picture and saves the most repeated ones as PNG files beside the text. Every other
 * picture becomes the 13 digits printed after it. The reader loads each PNG once before its clocks
 * start, then draws pages, texts, images, EAN-13 bars and boxes in twips scaled to the printer's
 * resolution.
 */
#include "ingenuo.h"

#include "bancada.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace bancada {
namespace {

// 1440 twips per inch over 25.4 mm per inch is about 56.69, so a 10 mm offset is written as about
// 566.9.
constexpr double kTwipsPorMm = 1440 / 25.4;

// MD5 of the pixel bytes followed by width x height, so equal bytes laid out in different sizes do
// not share a key.
QByteArray soma(const QImage& imagem) {
  return QCryptographicHash::hash(
             QByteArray::fromRawData(reinterpret_cast<const char*>(imagem.constBits()),
                                     imagem.sizeInBytes()),
             QCryptographicHash::Md5) +
         QByteArray::number(imagem.width()) + 'x' + QByteArray::number(imagem.height());
}

QImage recorte(const PrintOp& o) {
  const QRect regiao = o.sourcePx.toRect();
  // A copy is made only when part of the image is painted; the source rectangle is rounded to
  // whole pixels first.
  return regiao == o.image.rect() ? o.image : o.image.copy(regiao);
}

QString retangulo(const PrintOp& o) {
  return QStringLiteral("%1\t%2\t%3\t%4")
      .arg(o.xMm * kTwipsPorMm)
      .arg(o.yMm * kTwipsPorMm)
      .arg(o.wMm * kTwipsPorMm)
      .arg(o.hMm * kTwipsPorMm);
}

bool so_digitos(const QString& s, qsizetype n) {
  if (s.size() != n) return false;
  for (QChar ch : s) {
    if (!ch.isDigit()) return false;
  }
  return true;
}

// The 13 digits a label prints under its barcode: a text of 6 digits, then one of 7.
QString digitos_apos(const std::vector<PrintOp>& ops, size_t de) {
  // i + 1 < size keeps the pair inside the vector; the first 6-digit text directly followed by a
  // 7-digit text wins, and none gives an empty string.
  for (size_t i = de; i + 1 < ops.size(); ++i) {
    if (ops[i].kind != PrintOp::Kind::Text || !so_digitos(ops[i].text, 6)) continue;
    if (ops[i + 1].kind == PrintOp::Kind::Text && so_digitos(ops[i + 1].text, 7))
      return ops[i].text + ops[i + 1].text;
  }
  return {};
}

// EAN-13 as any programmer writes it from the published tables: left digits in the odd (L)
// or even (G) set by the first digit, right digits in the R set, guards 101, 01010, 101.
QString modulos_ean13(const QString& d) {
  static const char* const kL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                     "0110001", "0101111", "0111011", "0110111", "0001011"};
  static const char* const kParidade[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                            "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
  // The R pattern is the L pattern with every module inverted; the G pattern below is that R
  // pattern reversed.
  auto r = [](int n) {
    QString s = QString::fromLatin1(kL[n]);
    for (QChar& ch : s) ch = ch == u'0' ? u'1' : u'0';
    return s;
  };
  // d must hold 13 digits: the first is not drawn but picks, in kParidade, whether each of the
  // next six uses L or G. The result has 3 + 42 + 5 + 42 + 3 = 95 modules.
  const int primeiro = d.at(0).digitValue();
  QString m = QStringLiteral("101");
  for (int i = 1; i <= 6; ++i) {
    const int n = d.at(i).digitValue();
    if (kParidade[primeiro][i - 1] == 'L') {
      m += QString::fromLatin1(kL[n]);
    } else {
      QString g = r(n);
      std::reverse(g.begin(), g.end());
      m += g;
    }
  }
  m += QStringLiteral("01010");
  for (int i = 7; i <= 12; ++i) m += r(d.at(i).digitValue());
  m += QStringLiteral("101");
  return m;
}

QPageLayout pagina(double larguraMm, double alturaMm) {
  return QPageLayout(QPageSize(QSizeF(larguraMm, alturaMm), QPageSize::Millimeter, QString(),
                               QPageSize::ExactMatch),
                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

}  // namespace

bool escreve_trabalho_ingenuo(const std::vector<PrintOp>& ops, const QString& arquivo) {
  // The first pass counts each distinct picture; every key whose count equals the highest is
  // written as an image, and all other pictures are written as barcodes.
  QHash<QByteArray, int> vezes;
  for (const PrintOp& o : ops) {
    if (o.kind == PrintOp::Kind::Picture) ++vezes[soma(recorte(o))];
  }
  int mais = 0;
  for (int n : vezes) mais = std::max(mais, n);
  QFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QTextStream out(&f);
  QHash<QByteArray, QString> salvas;
  for (size_t i = 0; i < ops.size(); ++i) {
    const PrintOp& o = ops[i];
    switch (o.kind) {
      case PrintOp::Kind::BeginDocument:
      case PrintOp::Kind::NewPage:
        out << "P\t" << o.pageMm.width() << '\t' << o.pageMm.height() << '\n';
        break;
      case PrintOp::Kind::Text:
        out << "T\t" << retangulo(o) << '\t' << o.font.name << '\t' << o.font.sizePt << '\t'
            << (o.font.bold ? 1 : 0) << '\t' << QString(o.text).replace(u'\t', u' ') << '\n';
        break;
      case PrintOp::Kind::Picture: {
        const QImage imagem = recorte(o);
        const QByteArray chave = soma(imagem);
        if (vezes.value(chave) == mais) {
          if (!salvas.contains(chave)) {
            // Each distinct image is saved once, named after the job file and its order of saving,
            // as job.txt.0.png.
            const QString png = arquivo + QStringLiteral(".%1.png").arg(salvas.size());
            imagem.save(png);
            salvas.insert(chave, png);
          }
          out << "I\t" << retangulo(o) << '\t' << salvas.value(chave) << '\n';
        } else {
          const QString digitos = digitos_apos(ops, i + 1);
          // A barcode with no digits after it ends the write with false, and the file keeps only
          // what was written up to that point.
          if (digitos.isEmpty()) return false;
          out << "B\t" << retangulo(o) << '\t' << digitos << '\n';
        }
        break;
      }
      case PrintOp::Kind::Box:
        out << "R\t" << retangulo(o) << '\n';
        break;
      case PrintOp::Kind::EndDocument:
        break;
    }
  }
  return f.flush();
}

int executa_ingenuo(const QString& arquivo, const QString& pdf) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) {
    qWarning("naive program: cannot read %s", qPrintable(arquivo));
    return 1;
  }
  std::vector<QStringList> passos;
  for (const QByteArray& linha : f.readAll().split('\n')) {
    if (!linha.isEmpty()) passos.push_back(QString::fromUtf8(linha).split(u'\t'));
  }
  QHash<QString, QImage> imagens;
  for (const QStringList& p : passos) {
    // Every image is read from disk once, before the clocks start, so only drawing is measured.
    if (p.at(0) == u"I" && !imagens.contains(p.at(5))) imagens.insert(p.at(5), QImage(p.at(5)));
  }

  // The baselines are taken before the printer is made, so its setup is counted.
  const long faltas = faltas_de_pagina();
  const double cpu = cpu_ms();
  QElapsedTimer relogio;
  relogio.start();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setFullPage(true);
  QPainter painter;
  for (const QStringList& p : passos) {
    const QString& tipo = p.at(0);
    if (tipo == u"P") {
      // The layout is set before begin() or newPage(), so the page about to open gets this size.
      printer.setPageLayout(pagina(p.at(1).toDouble(), p.at(2).toDouble()));
      if (!painter.isActive()) {
        if (!painter.begin(&printer)) {
          qWarning("naive program: cannot write %s", qPrintable(pdf));
          return 1;
        }
        // Steps are in twips; at 1200 dpi the scale is 1200/1440, about 0.833 device pixels per
        // twip.
        const double escala = printer.resolution() / 1440.0;
        painter.scale(escala, escala);
      } else {
        printer.newPage();
      }
      continue;
    }
    const QRectF r(p.at(1).toDouble(), p.at(2).toDouble(), p.at(3).toDouble(), p.at(4).toDouble());
    if (tipo == u"T") {
      QFont fonte(p.at(5));
      // A point is 20 twips, so 8 pt becomes a pixel size of 160 in the scaled painter, and never
      // less than 1.
      fonte.setPixelSize(std::max(1, qRound(p.at(6).toDouble() * 20)));
      fonte.setBold(p.at(7) == u"1");
      painter.setFont(fonte);
      // The large box only anchors the top-left corner, and TextDontClip keeps the text from being
      // cut at its edges.
      painter.drawText(QRectF(r.topLeft(), QSizeF(100000, 100000)),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, p.at(8));
    } else if (tipo == u"I") {
      painter.drawImage(r, imagens.value(p.at(5)));
    } else if (tipo == u"B") {
      const QString m = modulos_ean13(p.at(5));
      // Each module takes a 95th of the box. A 35 mm box is about 1984 twips, which gives about
      // 20.9 twips per module, and only the '1' modules are filled.
      const double modulo = r.width() / m.size();
      for (qsizetype i = 0; i < m.size(); ++i) {
        if (m.at(i) == u'1')
          painter.fillRect(QRectF(r.x() + i * modulo, r.y(), modulo, r.height()), Qt::black);
      }
    } else if (tipo == u"R") {
      painter.fillRect(r, Qt::black);
    }
  }
  if (painter.isActive()) painter.end();
  std::printf("ms=%.3f\ncpu_ms=%.3f\n", relogio.nsecsElapsed() / 1e6, cpu_ms() - cpu);
  std::printf("peak_mb=%.1f\n", pico_memoria_mb());
  std::printf("faults=%ld\n", faltas_de_pagina() - faltas);
  // The exit code reports success only when the PDF exists and is not empty.
  return QFileInfo(pdf).size() > 0 ? 0 : 1;
}

}  // namespace bancada
