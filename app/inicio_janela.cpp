/*
 * Starts up the main window and saves its settings when it is left. inicia_janela runs a fixed
 * sequence: it resets the shared picture flags in trabalho, fills the material and printer lists,
 * creates folders and loads pictures, lists the label kinds, clears leftover files, creates a base
 * settings file if none exists, reads that file, then sets the caption and fonts.
 * preenche_impressoras matches the printer list to printers::lastRead and keeps the operator's
 * choice while that printer is still listed. On leaving, the two save functions write through
 * GravaIni and then call confere.
 */
#include "inicio_janela.h"

#include "aviso.h"
#include "painel_frente.h"

#include "barcode/ean13and8.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/batch_runner.h"
#include "platform/files.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <QPixmap>
#include <QWidget>

namespace {

// Section names that reading and writing share, so a saved key is read back from the same section
// it was written to.
const QString kConfig = QStringLiteral("Config");
const QString kComposicao = QStringLiteral("Composicao");
const QString kImpressora = QStringLiteral("Impressora");
// Separates each missing file's name onto its own line in the message.
const QString kCrLf = QStringLiteral("\r\n");

// Leaves each material list with no current item (index -1) until the settings select one.
void preenche_materiais(Controles& c) {
  for (QComboBox* lista : {c.cmbforro, c.cmbcabedal, c.cmbsola}) lista->clear();
  for (QComboBox* lista : {c.cmbcabedal, c.cmbforro, c.cmbsola}) {
    lista->addItems(
        {QStringLiteral("Couro"), QStringLiteral("Sintético"), QStringLiteral("Tecido")});
    lista->setCurrentIndex(-1);
  }
}

}  // namespace

void preenche_impressoras(Controles& c, EstadoJanela& e) {
  const PrinterList& lista = printers::lastRead();
  // A scheduler that did not answer says nothing of its printers: the list stays as it is.
  if (lista.unreachable) return;
  // indice is where the default printer sits in the fresh list. Example: for names [A, B, C], a
  // default of B gives 1, and an unreadable default gives 2.
  int indice = 0;
  int contador = 0;
  for (const QString& nome : lista.names) {
    // A default that cannot be read matches every printer, so the last one is noted.
    if (!lista.defaultName || nome == *lista.defaultName) indice = contador;
    ++contador;
  }
  QComboBox* cmb = c.CMBPRINTER;
  // Taken before any clear, because clearing the combo also clears its current text.
  const QString escolhida = cmb->currentText();
  QStringList itens;
  for (int i = 0; i < cmb->count(); ++i) itens.append(cmb->itemText(i));
  // The combo is rebuilt only when the names differ, so an unchanged list keeps its items as they
  // are.
  if (itens != lista.names) {
    cmb->clear();
    cmb->addItems(lista.names);
  }
  // The earlier choice's position in the new list, or -1 when nothing was chosen or that printer
  // is gone. Example: a choice of "C" and a new list [A, C] give 1.
  const int mantida = escolhida.isEmpty() ? -1 : static_cast<int>(lista.names.indexOf(escolhida));
  // An empty combo gets no index at all.
  if (cmb->count() > 0) cmb->setCurrentIndex(mantida >= 0 ? mantida : indice);
  // value() gives an empty string when the list is empty, so the default is then blank.
  e.lblprinterdefault = lista.names.value(indice);
}

// The system is read before the combo is filled, so the fill sees this read and not an older one.
void lista_impressoras(Controles& c, EstadoJanela& e) {
  printers::read();
  preenche_impressoras(c, e);
}

namespace {

// A case-insensitive lookup, so a folder that already exists under different case is not made a
// second time.
void cria_pasta(const QString& nome) {
  if (files::findNoCase(files::programFolder(), nome).isEmpty())
    files::makeFolder(files::join(files::programFolder(), nome));
}

// One picture to load: the file to look for, the EstadoJanela member it goes into, the trabalho
// flag that records it was found, and the name shown if it is missing.
struct Figura {
  const char* arquivo;
  Picture EstadoJanela::*imagem;
  bool* achada;
  const char* nome_na_mensagem;
};

void carrega_figuras(Controles& c, EstadoJanela& e) {
  const Figura figuras[] = {
      {"tornelz.jpg", &EstadoJanela::pctlogo1, &trabalho.tem_logo1, " TornelZ.jpg"},
      {"composicao.jpg", &EstadoJanela::pctbase, &trabalho.tem_composicao, " Composicao.jpg"},
      {"couro.jpg", &EstadoJanela::pctcouro, &trabalho.tem_couro, " Couro.jpg"},
      {"sintetico.jpg", &EstadoJanela::pctsintetico, &trabalho.tem_sintetico, " Sintetico.jpg"},
      {"tecido.jpg", &EstadoJanela::pcttecido, &trabalho.tem_tecido, " Tecido.jpg"},
      {"marbeta.jpg", &EstadoJanela::pctlogo2, &trabalho.tem_logo2, " Marbeta.jpg"},
  };
  QString faltando;
  for (const Figura& f : figuras) {
    const QString caminho =
        files::findNoCase(files::programFolder(), QString::fromLatin1(f.arquivo));
    // A file that was not found gives a null picture, so it is counted as missing in the same way
    // as one that cannot be read.
    Picture figura = caminho.isEmpty() ? Picture() : Picture::load(caminho);
    // A picture that cannot be read is as good as missing: no job may count on it.
    if (figura.isNull()) {
      faltando += kCrLf + QString::fromLatin1(f.nome_na_mensagem);
      continue;
    }
    // Only success writes anything, and the flags are never cleared here; inicia_janela sets them
    // false before this runs.
    e.*f.imagem = std::move(figura);
    *f.achada = true;
  }
  // The logo control is given a picture only when the logo loaded.
  if (!e.pctlogo1.isNull()) c.pctlogo1->setPixmap(QPixmap::fromImage(e.pctlogo1.image()));
  // Every missing picture goes into one message, not one message each.
  if (!faltando.isEmpty()) {
    avisa(QStringLiteral("O(s) arquivo(s): ") + faltando + kCrLf +
              QStringLiteral("Não foi(ram) localizado(s)!"),
          MsgButtons::Ok, MsgIcon::Critical);
  }
}

// The stored value is a list index. A blank value, one that does not parse, or one out of range
// leaves the list as it was. Example: "1" selects Sintético, while "5" or "-1" changes nothing.
void seleciona_material(QComboBox* lista, const QString& valor) {
  if (text::isBlank(valor)) return;
  const auto indice = text::parseInt16(valor);
  if (indice && *indice >= 0 && *indice < lista->count()) lista->setCurrentIndex(*indice);
}

// With no settings file nothing is read, and the controls keep their design values, such as the
// order number preset in txtarquivo.
void le_configuracao(Controles& c, EstadoJanela& e) {
  const QString& ini = e.caminho_ini;
  if (!files::fileExists(ini)) return;
  preenche_caixa(c.txtcliente, le_ini(ini, kConfig, QStringLiteral("Referencia"), QString()));
  preenche_caixa(c.txtlote, le_ini(ini, kConfig, QStringLiteral("Lote"), QString()));
  preenche_caixa(c.txtarquivo, le_ini(ini, kConfig, QStringLiteral("arquivo"), QString()));
  e.lbloculta = le_ini(ini, kImpressora, QStringLiteral("TipoOculta"), QString());
  // A blank TipoOculta falls back to "3".
  if (text::isBlank(e.lbloculta)) e.lbloculta = QStringLiteral("3");
  e.lblcompartilhamento =
      le_ini(ini, kImpressora, QStringLiteral("NomeCompartilhamento"), QString());
  // This overwrites the program folder that inicia_janela put in lblpath, even with an empty
  // value.
  e.lblpath = le_ini(ini, kImpressora, QStringLiteral("Path"), QString());
  e.lbljava = le_ini(ini, kImpressora, QStringLiteral("Java"), QString());
  const QString cabedal = le_ini(ini, kComposicao, QStringLiteral("Cabedal"), QString());
  const QString forro = le_ini(ini, kComposicao, QStringLiteral("Forro"), QString());
  const QString sola = le_ini(ini, kComposicao, QStringLiteral("Sola"), QString());
  seleciona_material(c.cmbcabedal, cabedal);
  seleciona_material(c.cmbforro, forro);
  seleciona_material(c.cmbsola, sola);
  const QString correcao = le_ini(ini, kImpressora, QStringLiteral("Correcao"), QString());
  // The factor is replaced only when the text parses as a decimal; otherwise it keeps what
  // reinicia_fator_correcao set.
  if (const auto fator = text::parseDecimal(correcao)) fator_correcao = static_cast<float>(*fator);
}

// Starts with a space because it is appended directly to the existing caption.
QString versao() {
  return QStringLiteral(" [Versão: %1.%2.%3]")
      .arg(ETIQUETAS_VERSAO_MAIOR)
      .arg(ETIQUETAS_VERSAO_MENOR)
      .arg(ETIQUETAS_VERSAO_REVISAO);
}

// Saves list indexes, -1 when nothing is chosen; on reading back, seleciona_material ignores -1,
// so an empty choice stays empty.
void grava_materiais(const Controles& c, GravaIni& ini) {
  ini.grava(kComposicao, QStringLiteral("Cabedal"), QString::number(c.cmbcabedal->currentIndex()));
  ini.grava(kComposicao, QStringLiteral("Forro"), QString::number(c.cmbforro->currentIndex()));
  ini.grava(kComposicao, QStringLiteral("Sola"), QString::number(c.cmbsola->currentIndex()));
}

// Compares in upper case, so "tag" and "Tag" both count.
bool tipo_tag(const Controles& c) { return text::upper(c.cmbtipo->currentText()) == u"TAG"; }

}  // namespace

void inicia_janela(QWidget* janela, Controles& c, EstadoJanela& e) {
  // These flags are cleared before carrega_figuras, which only ever sets them to true.
  trabalho.tem_composicao = trabalho.tem_sintetico = trabalho.tem_couro = trabalho.tem_tecido =
      false;
  c.frmtag->hide();
  preenche_materiais(c);
  c.Label9->hide();
  c.txtpromocao->hide();
  lista_impressoras(c, e);
  cria_pasta(QStringLiteral("imagens"));
  cria_pasta(QStringLiteral("tmp"));
  e.tem_foto_produto = false;
  reinicia_fator_correcao();
  OCULTA_ITENS(c);
  trabalho.tem_logo1 = trabalho.tem_logo2 = false;
  carrega_figuras(c, e);
  // Frame3 is placed at Frame1's position, so the two panels share one place on the form.
  c.Frame3->move(c.Frame1->pos());
  c.cmbtipo->clear();
  c.cmbtipo->addItems({kTipoFrenteCaixa, kTipoCorrugado, kTipoAcessorio, kTipoOculta, kTipoTag});
  c.cmbtipo->setCurrentIndex(0);
  e.lblpath = files::programFolder();
  // The leftover files are tidied before the existence check that follows.
  profile::tidy(caminho_arquivo_ini());  // what a save killed midway left beside the file
  batch::tidy(files::programFolder());   // and a raw print job's spool write
  // A base settings file is created only when none exists, so le_configuracao below always has a
  // file to read unless creating it failed.
  if (!files::fileExists(caminho_arquivo_ini())) gera_ini_base();
  OCULTA_ITENS(c);
  c.cmb_referencia->clear();
  // Must be set before le_configuracao, which reads the file through this path.
  e.caminho_ini = caminho_arquivo_ini();
  le_configuracao(c, e);
  janela->setWindowTitle(janela->windowTitle() + versao());
  verifica_fontes();
  // Set last, after verifica_fontes, so the font check runs before the label font is chosen.
  trabalho.fonte_etiqueta = QStringLiteral("Estrangelo Edessa");
}

// Writes the Config keys every time; the materials are written only when the kind is Tag. confere
// runs after all the writes.
void grava_estado_saida(const Controles& c, const EstadoJanela& e) {
  GravaIni ini(caminho_arquivo_ini());
  ini.grava(kConfig, QStringLiteral("Referencia"), c.txtcliente->text());
  ini.grava(kConfig, QStringLiteral("arquivo"), c.txtarquivo->text());
  ini.grava(kConfig, QStringLiteral("Lote"), c.txtlote->text());
  ini.grava(kConfig, QStringLiteral("Intensidade"), e.cmbintensidade);
  ini.grava(kConfig, QStringLiteral("Velocidade"), e.cmbvelocidade);
  ini.grava(kConfig, QStringLiteral("Tipo"), c.cmbtipo->currentText());
  if (tipo_tag(c)) grava_materiais(c, ini);
  ini.confere();
}

void grava_materiais_ao_fechar(const Controles& c) {
  const QString arquivo = caminho_arquivo_ini();
  // Returns when the kind is not Tag or the file is missing, so closing the window never creates
  // the settings file.
  if (!tipo_tag(c) || !files::fileExists(arquivo)) return;
  GravaIni ini(arquivo);
  grava_materiais(c, ini);
  ini.confere();
}
