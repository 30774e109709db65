/*
 * Builds and reads the print-button test fixture. SetUp gives each test the default and label
 * printers, and prepara_pasta fills the temporary folder with the sample files, the settings file
 * and a QR shell script. abre_pedido opens the window, loads an order and picks the label printer,
 * and imprime clicks and processes events. The readers (etiquetas, textos_da_pagina, paginas,
 * nada_impresso) turn what each recording printer received into lists the tests compare.
 * impressora finds a printer by its place in the last printer read, so it follows whatever
 * define_impressoras set last.
 */
#include "impressao_fixture.h"

#include "barcode/ean13and8.h"
#include "labels/module1.h"
#include "platform/printers.h"
#include "platform/text.h"
#include "platform/units.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cmath>

namespace {

void copia(const QString& de, const QString& para) {
  // QFile::copy fails when the target exists, so any earlier copy is removed first.
  QFile::remove(para);
  // ASSERT_TRUE in a void helper returns only from copia, so a failed copy fails the test while
  // prepara_pasta goes on.
  ASSERT_TRUE(QFile::copy(de, para)) << de.toStdString();
}

// Exactly six digits: "789100" passes, "78910" and "78910A" fail.
bool seis_digitos(const QString& s) {
  if (s.size() != 6) return false;
  for (const QChar c : s) {
    if (!c.isDigit()) return false;
  }
  return true;
}

}  // namespace

void ImpressaoTeste::SetUp() {
  JanelaTeste::SetUp();
  define_impressoras({kPadrao, kEtiquetadora}, kPadrao);
}

void ImpressaoTeste::prepara_pasta() {
  const QDir amostra(QStringLiteral(SAMPLE_DIR));
  for (const QString& f : amostra.entryList({"*.jpg"}, QDir::Files))
    copia(amostra.filePath(f), pasta_.file(f));
  // The subfolders are made before copying into imagens and pedidos, since QFile::copy makes no
  // missing folder.
  for (const char* sub : {"imagens", "pedidos", "tmp", "java"}) QDir().mkpath(pasta_.file(sub));
  for (const QString& f : QDir(amostra.filePath("imagens")).entryList(QDir::Files))
    copia(amostra.filePath("imagens/" + f), pasta_.file("imagens/" + f));
  for (const QString& f : QDir(amostra.filePath("pedidos")).entryList(QDir::Files))
    copia(amostra.filePath("pedidos/" + f), pasta_.file("pedidos/" + f));

  pasta_.writeLines(kArquivoIni,
                    {
                        "[Impressora]",        "Path=" + pedidos(), "Java=" + pasta_.file("java"),
                        "[MargemOcultaZebra]", "Mx4045_1=1",        "Mx4045_2=42",
                        "Mx4045=2,5",          "Margem_oculta1=2",  "Margem_oculta11=44",
                        "Margem_oculta2=1,5",  "PackX=4",           "PackY=5",
                        "[MargemSuperiorTag]", "msTag=11",          "msPictograma=31",
                        "mgColuna1=6",         "mgColuna2=46",      "mgColuna1Picto=26",
                        "mgColuna2Picto=71",   "[AlturaTag]",       "alturatag=8500",
                    });

  // The QR program's stand-in: one picture per code of the request, as the real one makes.
  QImage modelo(42, 42, QImage::Format_RGB32);
  modelo.fill(Qt::black);
  ASSERT_TRUE(modelo.save(pasta_.file("java/modelo.jpg"), "JPG"));
  pasta_.writeBytes(QStringLiteral("Qr.jar"), QByteArray());
  // The script reads tmp/qr.xml from the working directory, drops carriage returns, keeps each
  // line shaped exactly "   <codigo>X</codigo>" and copies modelo.jpg beside it to tmp/X.jpg.
  pasta_.writeBytes(QStringLiteral("java/java"),
                    "#!/bin/sh\n"
                    "tr -d '\\r' < tmp/qr.xml | sed -n 's|^   <codigo>\\(.*\\)</codigo>$|\\1|p' |\n"
                    "while IFS= read -r c; do cp \"$(dirname \"$0\")/modelo.jpg\" \"tmp/$c.jpg\"; "
                    "done\n");
  // The owner execute bit lets the file run as a program.
  QFile(pasta_.file("java/java"))
      .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void ImpressaoTeste::escreve_pedido_na_pasta(const QString& nome, const QStringList& linhas) const {
  pasta_.writeLines(QStringLiteral("pedidos/") + nome, linhas);
}

void ImpressaoTeste::escreve_pedido_88(const QStringList& codigosPack,
                                       const QStringList& outras) const {
  QStringList linhas{"LOJA MARBETA 22 - PEDIDO 88 - CORRUGADO",
                     "QTDE;ITEM;MASTER;FORNECEDOR;COR;DESCRICAO;EAN;PRE PACK;GRADE 1;GRADE 2;"
                     "TOTAL;SEMANA;DESTINO;VOLUME"};
  // Volume v takes code v-1: three codes give items 1 to 3 as volumes 1/3, 2/3 and 3/3. The "/3"
  // is fixed in the format, so a fourth code would still write "/3".
  for (int v = 1; v <= codigosPack.size(); ++v) {
    linhas << QStringLiteral(
                  "15;%1;3456789000;TENIS BRASIL IND;BRANCO;TENIS CASUAL LONA;%2;"
                  "17895550000118;P M G;5 7 3;15;25/1;LOJA 022;%1/3")
                  .arg(v)
                  .arg(codigosPack.at(v - 1));
  }
  escreve_pedido_na_pasta(QStringLiteral("PEDIDO 88 CORRUGADO.txt"), linhas + outras);
}

void ImpressaoTeste::um_aviso(const QString& texto) const {
  // The ASSERT returns when the count is not one, so front() below never runs on an empty list,
  // and the failure shows every text joined by "|".
  ASSERT_EQ(mensagens_.messages().size(), 1u) << mensagens_.texts().join('|').toStdString();
  const RecordedMessage& m = mensagens_.messages().front();
  EXPECT_EQ(m.text.toStdString(), texto.toStdString());
  EXPECT_EQ(m.icon, MsgIcon::Exclamation);
  EXPECT_EQ(m.title, "ATENÇÃO!!!");
}

void ImpressaoTeste::abre_pedido(const QString& tipo, const QString& numero) {
  abre();
  carrega(numero, tipo);
  // The label printer is chosen only after loading. Clearing drops messages from opening and
  // loading, so tests see only those of the print.
  c().CMBPRINTER->setCurrentText(kEtiquetadora);
  mensagens_.clear();
}

void ImpressaoTeste::imprime() {
  c().cmd_printacessorio->click();
  processa();
}

RecordingPrinter& ImpressaoTeste::impressora(const QString& nome) {
  // The index into the last printer read matches the device list, and the cast expects every
  // device to be a RecordingPrinter.
  const int indice = static_cast<int>(printers::lastRead().names.indexOf(nome));
  return static_cast<RecordingPrinter&>(*printers::device(indice));
}

bool ImpressaoTeste::impressora_padrao_atual() const {
  const int atual = printers::currentIndex();
  // With no current printer (-1) the answer is false, without indexing the names.
  return atual >= 0 && printers::lastRead().names.at(atual) == janela_->estado().lblprinterdefault;
}

QStringList ImpressaoTeste::etiquetas(const RecordingPrinter& p, const DigitosEan& digitos,
                                      int documento) {
  QStringList lidas;
  const auto textos = p.texts();
  // A label is a six-digit text followed by one of 6 or 7 characters. For example "789100" and
  // "0000373" at the col1 margin give "1/1 7891000000373". An x further than 0.01 mm from both
  // columns gives "?", and i + 1 < size keeps the pair in range.
  for (size_t i = 0; i + 1 < textos.size(); ++i) {
    const PrintOp& a = textos[i];
    if (a.document != documento) continue;
    const qsizetype resto = textos[i + 1].text.size();
    if (!seis_digitos(a.text) || resto < 6 || resto > 7) continue;
    const bool col1 = std::abs(a.xMm - digitos.col1) < 0.01;
    const bool col2 = std::abs(a.xMm - digitos.col2) < 0.01;
    const QString coluna = col1 ? "1" : col2 ? "2" : "?";
    lidas << QStringLiteral("%1/%2 %3").arg(a.page).arg(coluna, a.text + textos[i + 1].text);
  }
  return lidas;
}

QStringList ImpressaoTeste::textos_da_pagina(const RecordingPrinter& p, int pagina) {
  QStringList textos;
  for (const PrintOp& o : p.texts()) {
    if (o.document == 1 && o.page == pagina) textos << o.text;
  }
  return textos;
}

std::vector<QSize> ImpressaoTeste::paginas(const RecordingPrinter& p) {
  std::vector<QSize> tamanhos;
  for (const PrintOp& o : p.ops()) {
    if (o.document != 1) continue;
    // BeginDocument opens the first page and NewPage each later one, so each page of document 1
    // adds one size.
    if (o.kind != PrintOp::Kind::BeginDocument && o.kind != PrintOp::Kind::NewPage) continue;
    tamanhos.emplace_back(static_cast<int>(std::lround(units::mmToTwips(o.pageMm.width()))),
                          static_cast<int>(std::lround(units::mmToTwips(o.pageMm.height()))));
  }
  return tamanhos;
}

void ImpressaoTeste::nada_impresso() {
  for (const QString& nome : printers::lastRead().names) {
    EXPECT_TRUE(impressora(nome).ops().empty()) << nome.toStdString();
  }
}

QString ImpressaoTeste::ean13(const QString& doze) { return doze + text::trim(digito_ean13(doze)); }
