/*
 * Helpers for the program's settings file, its text boxes, printer choice, key filtering and
 * start-up checks. Values are read one at a time with le_ini, while GravaIni gathers entries
 * through grava and writes them all in a single profile::writeStrings call when conclui runs;
 * confere is conclui plus a message on failure. gera_ini_base writes the default Impressora and
 * MargemOcultaZebra sections the same way, in one call, then deletes IMPRIMIR.BAT. verifica_fontes
 * checks the current printer's fonts against four required names and lists any that are missing.
 */
#include "module1.h"

#include "platform/files.h"
#include "platform/forms.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <QLineEdit>

#include <limits>
#include <utility>

// The settings file is looked up in the program folder whatever the case of its name.
QString caminho_arquivo_ini() { return files::resolveNoCase(files::programFolder(), kArquivoIni); }

QString le_ini(const QString& arquivo, const QString& secao, const QString& chave,
               const QString& padrao) {
  // One read of the file with a buffer no value can fill: the whole value, as growing the
  // buffer until it fits would give, without reading the file again for every step.
  QString buffer;
  const int lidos =
      profile::getString(secao, chave, padrao, &buffer, std::numeric_limits<int>::max(), arquivo);
  // A count of zero or less gives an empty string; otherwise the buffer is cut to the characters
  // actually read.
  return lidos <= 0 ? QString() : buffer.left(lidos);
}

void preenche_caixa(QLineEdit* caixa, const QString& valor) {
  // The limit is raised first because QLineEdit::setText cuts text longer than maxLength.
  if (valor.size() > caixa->maxLength()) caixa->setMaxLength(static_cast<int>(valor.size()));
  caixa->setText(valor);
}

GravaIni::GravaIni(QString arquivo) : arquivo_(std::move(arquivo)) {}

void GravaIni::grava(const QString& secao, const QString& chave, const QString& valor) {
  // The entry is only queued; nothing reaches the file until conclui.
  chaves_.push_back(profile::Entry{secao, chave, valor});
}

bool GravaIni::conclui() {
  // Once falhou_ is set it stays set, so every later conclui returns false; the queue is emptied
  // whether or not the write worked.
  if (!chaves_.empty() && !profile::writeStrings(arquivo_, chaves_)) falhou_ = true;
  chaves_.clear();
  return !falhou_;
}

bool GravaIni::confere() {
  if (conclui()) return true;
  msgBox(QStringLiteral("Não foi possível gravar as configurações em ") + arquivo_ + u'.',
         MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("ATENÇÃO!!!"));
  return false;
}

bool seleciona_impressora(const QString& nome) {
  // Among the printers as this click's read found them: choosing asks the system nothing.
  const QStringList& instaladas = printers::lastRead().names;
  // With no printers in the last read there is nothing to match.
  if (instaladas.isEmpty()) return false;
  for (int i = 0; i < instaladas.size(); ++i) {
    // The name must match exactly, and the printer's position in that list is what makeCurrent
    // receives.
    if (instaladas.at(i) == nome) return printers::makeCurrent(i);
  }
  return false;
}

void seleciona_texto(QLineEdit* caixa) {
  if (!caixa) return;
  // The selection starts at 0 and is as long as the trimmed text, so "12  " selects only "12".
  caixa->setSelection(0, static_cast<int>(text::trim(caixa->text()).size()));
}

namespace {
constexpr int kBackspace = 8;
constexpr int kComma = 44;
constexpr int kMinus = 45;
constexpr int kFullStop = 46;
bool isDigit(int c) { return c >= '0' && c <= '9'; }
}  // namespace

int filtra_inteiro(int tecla) {
  return (isDigit(tecla) || tecla == kBackspace || tecla == kMinus) ? tecla : 0;
}

int filtra_decimal(int tecla) {
  // A full stop typed on the keypad becomes a decimal comma, the form the settings values use, as
  // in "2,2".
  if (tecla == kFullStop) return kComma;
  return (isDigit(tecla) || tecla == kBackspace || tecla == kComma || tecla == kMinus) ? tecla : 0;
}

void gera_ini_base() {
  const QString arquivo = caminho_arquivo_ini();
  const QString impressora = QStringLiteral("Impressora");
  const QString margens = QStringLiteral("MargemOcultaZebra");
  const std::pair<QString, QString> chavesImpressora[] = {
      {QStringLiteral("Linguagem"), QStringLiteral("ZPL")},
      {QStringLiteral("Porta"), QStringLiteral("Paralela")},
      {QStringLiteral("PortaSerial"), QStringLiteral("Com1")},
      {QStringLiteral("ConfiguracaoPortaSerial"), QStringLiteral("9800,N,8,1")},
      {QStringLiteral("PortaParalela"), QStringLiteral("LPT1")},
      {QStringLiteral("PortaParalelaUSB"), QStringLiteral("LPT1")},
      {QStringLiteral("NomeCompartilhamento"), QStringLiteral("Zebra")},
      {QStringLiteral("Path"), files::programFolder()},
      {QStringLiteral("TipoOculta"), QStringLiteral("3")},
  };
  const std::pair<QString, QString> chavesMargens[] = {
      {QStringLiteral("Margem_oculta1"), QStringLiteral("0")},
      {QStringLiteral("Margem_oculta11"), QStringLiteral("40")},
      {QStringLiteral("Margem_oculta2"), QStringLiteral("2,2")},
      {QStringLiteral("Mx4045_1"), QStringLiteral("0")},
      {QStringLiteral("Mx4045_2"), QStringLiteral("40")},
      {QStringLiteral("Mx4045"), QStringLiteral("2,2")},
      {QStringLiteral("PackX"), QStringLiteral("2,2")},
      {QStringLiteral("PackY"), QStringLiteral("2,1")},
  };
  // One write, so that a program killed during it never leaves a file that start-up takes for
  // a whole one; a write that fails (a read-only folder) leaves no file and no message.
  std::vector<profile::Entry> chaves;
  // The Impressora entries come first and the margin entries follow, all in the single write
  // below.
  for (const auto& [chave, valor] : chavesImpressora) chaves.push_back({impressora, chave, valor});
  for (const auto& [chave, valor] : chavesMargens) chaves.push_back({margens, chave, valor});
  profile::writeStrings(arquivo, chaves);
  const QString lote = files::findNoCase(files::programFolder(), QStringLiteral("IMPRIMIR.BAT"));
  if (!lote.isEmpty()) files::removeFile(lote);
}

void verifica_fontes() {
  static const QString requeridas[] = {
      QStringLiteral("Estrangelo Edessa"), QStringLiteral("Franklin Gothic Medium"),
      QStringLiteral("Calibri"), QStringLiteral("Malgun Gothic Semilight")};
  bool achou[4] = {false, false, false, false};
  QString faltando;
  {
    // The busy cursor lasts only for the font scan and is gone before any message appears.
    BusyCursor ampulheta;
    const QStringList fontes = printers::current().fontNames();
    for (const QString& fonte : fontes) {
      // Names are trimmed and upper-cased before comparing, so "calibri " counts as Calibri.
      const QString nome = text::upper(text::trim(fonte));
      for (int i = 0; i < 4; ++i) {
        if (!achou[i] && nome == text::upper(requeridas[i])) achou[i] = true;
      }
    }
    for (int i = 0; i < 4; ++i) {
      // Each missing name is followed by a comma, giving for example "Calibri,Malgun Gothic
      // Semilight,".
      if (!achou[i]) faltando += requeridas[i] + u',';
    }
  }
  if (!text::isBlank(faltando)) {
    msgBox(QStringLiteral("Atenção: Instale as seguintes fontes: ") + faltando);
  }
}
