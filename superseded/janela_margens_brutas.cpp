/*
 * Builds and runs one raw-output margin calibration window from its description. The constructor
 * lays out the frame, a standard label, white area and box per column, the optional top and hidden
 * code boxes, and the buttons, then fills the boxes from the settings file. Saving writes every
 * box to one settings section. The sample print fills blanks, checks the boxes and, when asked,
 * reorders the columns. It then reads every box through margem_bruta into a sample job.
 */
#include "janela_margens_brutas.h"

#include "labels/module1.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "platform/typed_key.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>

namespace {

// This is the same section the readers in margens_brutas.cpp read, so what is saved here is what
// they return.
const QString kSecao = QStringLiteral("MargemOcultaZebra");
const QString kCodigoPadrao = QStringLiteral("50100779");
constexpr int kTamanhoColuna = 4;
// Whole dots beyond any label stock; a larger value is taken as not a number.
constexpr double kMaiorMargem = 1e9;

}  // namespace

// Example: " 007 " trims to "007", matches the whole-number pattern and keeps that text with 7
// dots. A text parseDecimal reads as 2.5 rounds half to even to 2 and writes "2"; 3.5 rounds to 4.
std::optional<MargemBruta> margem_bruta(const QString& caixa) {
  const QString t = text::trim(caixa);
  const auto valor = text::parseDecimal(t);
  if (!valor) return std::nullopt;
  const double redondo = text::roundHalfEven(*valor);
  // The check comes before the cast, so a huge value never reaches long long.
  if (std::fabs(redondo) > kMaiorMargem) return std::nullopt;
  const auto pontos = static_cast<long long>(redondo);
  static const QRegularExpression inteiro(QStringLiteral("^-?[0-9]+$"));
  // The box's own text is kept only when it is already a plain whole number; otherwise the rounded
  // number is written, so "+5" becomes "5".
  return MargemBruta{inteiro.match(t).hasMatch() ? t : QString::number(pontos), pontos};
}

JanelaMargensBrutas::JanelaMargensBrutas(const DesenhoMargensBrutas& d, JanelaSaidaBruta& principal)
    : desenho_(d), principal_(principal) {
  using namespace controls;
  // Unlike the live small windows, these keep the system's font.
  fixedWindow(this, d.titulo, d.larguraTwips, d.alturaTwips);

  QGroupBox* Frame1 = frame(this, QStringLiteral("Frame1"), d.tituloMoldura, twips(d.lugarMoldura));
  label(Frame1, QStringLiteral("Label1"), QStringLiteral("Margem Padrão"), twips(d.lugarLabel1))
      ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // Column boxes take four typed characters; the top box any number.
  const auto filtro = d.decimal ? filtra_decimal : filtra_inteiro;
  for (const auto& c : d.colunas) {
    CaixaColuna col;
    col.chave = c.chave;
    col.padrao = label(Frame1, c.nomePadrao, c.padrao, twips(c.lugarPadrao));
    whiteArea(Frame1, c.nomeFigura, twips(c.lugarFigura));
    col.caixa = textBox(Frame1, c.nomeCaixa, twips(c.lugarCaixa));
    applyNumberBoxRules(col.caixa, {filtro, seleciona_texto, kTamanhoColuna});
    colunas_.push_back(col);
  }
  label(Frame1, QStringLiteral("Label5"), QStringLiteral("Novo Valor"), twips(d.lugarLabel5));
  if (d.temSuperior) {
    label(Frame1, QStringLiteral("Label6"), QStringLiteral("Margem Superior"),
          twips(d.lugarLabel6));
    txtmargemsuperior_ =
        textBox(Frame1, QStringLiteral("txtmargemsuperior"), twips(d.lugarSuperior));
    applyNumberBoxRules(txtmargemsuperior_, {filtro, seleciona_texto});
  }
  if (d.temCodigo) {
    txtcodigo_ = textBox(Frame1, QStringLiteral("txtcodigo"), twips(d.lugarCodigo));
    txtcodigo_->hide();
  }

  QPushButton* gravar = button(Frame1, QStringLiteral("cmd_gravar"),
                               QStringLiteral("&Gravar Margens"), twips(d.botoes.gravar));
  QPushButton* teste = button(Frame1, QStringLiteral("cmd_teste"),
                              QStringLiteral("&Impressão de Teste"), twips(d.botoes.teste));
  QPushButton* sair =
      button(Frame1, QStringLiteral("cmd_exit"), QStringLiteral("&Sair"), twips(d.botoes.sair));
  connect(gravar, &QPushButton::clicked, this, [this] { cmd_gravar_Click(); });
  connect(teste, &QPushButton::clicked, this, [this] { cmd_teste_Click(); });
  // Sair closes without writing anything.
  connect(sair, &QPushButton::clicked, this, [this] { close(); });

  // Runs last, once every box it fills exists.
  carrega();
}

QList<QLineEdit*> JanelaMargensBrutas::caixas() const {
  QList<QLineEdit*> todas;
  for (const CaixaColuna& c : colunas_) todas.append(c.caixa);
  if (txtmargemsuperior_) todas.append(txtmargemsuperior_);
  return todas;
}

void JanelaMargensBrutas::carrega() {
  // Boxes are cleared first, so a key missing from the file leaves its box blank and it takes its
  // standard below. With no file, every box takes its standard.
  for (const CaixaColuna& c : colunas_) c.caixa->clear();
  if (txtmargemsuperior_) txtmargemsuperior_->clear();
  const QString arquivo = caminho_arquivo_ini();
  if (files::fileExists(arquivo)) {
    for (const CaixaColuna& c : colunas_)
      preenche_caixa(c.caixa, le_ini(arquivo, kSecao, c.chave, {}));
    if (txtmargemsuperior_)
      preenche_caixa(txtmargemsuperior_, le_ini(arquivo, kSecao, desenho_.chaveSuperior, {}));
  }
  for (const CaixaColuna& c : colunas_) {
    if (text::isBlank(c.caixa->text())) c.caixa->setText(c.padrao->text());
  }
  // A blank top box shows superiorCarga here, while save and sample print use superiorGravacao.
  if (txtmargemsuperior_ && text::isBlank(txtmargemsuperior_->text()))
    txtmargemsuperior_->setText(desenho_.superiorCarga);
  if (txtcodigo_) {
    const QString codigo = principal_.txtcodigo();
    // The hidden code box copies the main window's product code once at load, or kCodigoPadrao
    // when that code is blank.
    txtcodigo_->setText(text::isBlank(codigo) ? kCodigoPadrao : codigo);
  }
}

void JanelaMargensBrutas::cmd_gravar_Click() {
  GravaIni ini(caminho_arquivo_ini());
  // A blank column box saves its standard and stays blank; a blank top box shows its standard.
  for (const CaixaColuna& c : colunas_) {
    const QString valor = text::isBlank(c.caixa->text()) ? c.padrao->text() : c.caixa->text();
    ini.grava(kSecao, c.chave, valor);
  }
  if (txtmargemsuperior_) {
    if (text::isBlank(txtmargemsuperior_->text()))
      txtmargemsuperior_->setText(desenho_.superiorGravacao);
    ini.grava(kSecao, desenho_.chaveSuperior, txtmargemsuperior_->text());
  }
  ini.confere();
  close();
}

void JanelaMargensBrutas::preenche_padroes() {
  for (const CaixaColuna& c : colunas_) {
    if (text::isBlank(c.caixa->text())) c.caixa->setText(c.padrao->text());
  }
  if (txtmargemsuperior_ && text::isBlank(txtmargemsuperior_->text()))
    txtmargemsuperior_->setText(desenho_.superiorGravacao);
}

QString JanelaMargensBrutas::nome_caixa(const QLineEdit* caixa) const {
  // The phrases fit the message "O valor ... não é um número": the second column gives "da coluna
  // 2". A box not in this window gives an empty phrase.
  if (caixa == txtmargemsuperior_) return QStringLiteral("da Margem Superior");
  for (size_t k = 0; k < colunas_.size(); ++k) {
    if (colunas_[k].caixa == caixa) return QStringLiteral("da coluna %1").arg(k + 1);
  }
  return {};
}

bool JanelaMargensBrutas::confere(const QList<QLineEdit*>& caixas) {
  for (QLineEdit* caixa : caixas) {
    if (margem_bruta(caixa->text())) continue;
    msgBox(QStringLiteral("O valor %1 não é um número. Nada foi impresso.").arg(nome_caixa(caixa)),
           MsgButtons::Ok, MsgIcon::Exclamation);
    caixa->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

void JanelaMargensBrutas::corrige_ordem() {
  // Each column is compared with its left neighbour as already corrected, so a reset runs on
  // to the right; a column that does not read as a 16-bit whole number takes its standard too.
  for (size_t k = 1; k < colunas_.size(); ++k) {
    const auto esta = text::parseInt16(colunas_[k].caixa->text());
    const auto anterior = text::parseInt16(colunas_[k - 1].caixa->text());
    // Example with standards 40, 160, 280 and boxes 50, 30, 20: column 2 has 30 < 50 and takes
    // 160, then column 3 has 20 < 160 and takes 280.
    if (!esta || !anterior || *esta < *anterior)
      colunas_[k].caixa->setText(colunas_[k].padrao->text());
  }
}

void JanelaMargensBrutas::cmd_teste_Click() {
  // After this no box is blank, so a failing check means a box holds text that is not a number.
  preenche_padroes();
  // The columns out of order are put right first, which leaves only the first column and
  // the top to check; elsewhere every box is checked.
  QList<QLineEdit*> conferir = caixas();
  if (desenho_.corrigeOrdem) {
    conferir = {colunas_.front().caixa};
    if (txtmargemsuperior_) conferir.append(txtmargemsuperior_);
  }
  if (!confere(conferir)) return;
  if (desenho_.corrigeOrdem) corrige_ordem();
  // Every box is checked again, because a standard put in by preenche_padroes or corrige_ordem is
  // only a caption and may not read as a number.
  if (!confere(caixas())) return;

  AmostraBruta amostra;
  // The optional is always present here, since confere(caixas()) just passed for each of these
  // boxes.
  for (const CaixaColuna& c : colunas_) amostra.colunas.push_back(*margem_bruta(c.caixa->text()));
  if (txtmargemsuperior_) amostra.superior = *margem_bruta(txtmargemsuperior_->text());
  if (txtcodigo_) amostra.codigo = txtcodigo_->text();
  amostra.intensidade = text::trim(principal_.cmbintensidade());
  amostra.velocidade = text::trim(principal_.cmbvelocidade());
  // The description's amostra function turns the read values into a job, which is handed to
  // envia_spool with the main window and the description's lote.
  envia_spool(principal_, desenho_.amostra(amostra), desenho_.lote);
}
