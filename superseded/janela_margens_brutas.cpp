#include "janela_margens_brutas.h"

#include "labels/module1.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "platform/typed_key.h"
#include "platform/units.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>

namespace {

const QString kSecao = QStringLiteral("MargemOcultaZebra");
const QString kCodigoPadrao = QStringLiteral("50100779");
constexpr int kTamanhoColuna = 4;
// Whole dots beyond any label stock; a larger value is taken as not a number.
constexpr double kMaiorMargem = 1e9;

QRect pixels(const QRect& twips) {
  return QRect(units::twipsToPixels(twips.x()), units::twipsToPixels(twips.y()),
               units::twipsToPixels(twips.width()), units::twipsToPixels(twips.height()));
}

template <class W>
W* coloca(W* w, const QString& nome, const QRect& lugarTwips) {
  w->setObjectName(nome);
  w->setGeometry(pixels(lugarTwips));
  return w;
}

QLabel* rotulo(QWidget* pai, const QString& nome, const QString& texto, const QRect& lugar) {
  return coloca(new QLabel(texto, pai), nome, lugar);
}

QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto, const QRect& lugar) {
  auto* b = coloca(new QPushButton(texto, pai), nome, lugar);
  b->setAutoDefault(false);
  return b;
}

// The key rules of a margin box: every typed character goes through the window's filter
// (whole units, or millimetres with a decimal comma) and typing stops at `maximo`
// characters; focus moves, arrows and Delete work as usual.
class RegrasCaixa : public QObject {
 public:
  RegrasCaixa(QLineEdit* caixa, bool decimal, int maximo)
      : QObject(caixa), caixa_(caixa), decimal_(decimal), maximo_(maximo) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !caixa_) return false;
    auto* e = static_cast<QKeyEvent*>(event);
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) return false;
    const int codigo = typedCharacterCode(e);
    if (codigo == 0) return false;
    const int novo = decimal_ ? filtra_decimal(codigo) : filtra_inteiro(codigo);
    if (novo == 0 || cheia(novo)) return true;
    if (novo == codigo) return false;
    caixa_->insert(QString(QChar(novo)));  // a "." typed goes on as ","
    return true;
  }

 private:
  bool cheia(int novo) const {
    if (maximo_ <= 0 || novo == 8) return false;
    return caixa_->text().size() - caixa_->selectedText().size() >= maximo_;
  }

  QPointer<QLineEdit> caixa_;
  bool decimal_;
  int maximo_;
};

void aplica_regras(QLineEdit* caixa, bool decimal, int maximo) {
  caixa->setAlignment(Qt::AlignRight);
  caixa->installEventFilter(new RegrasCaixa(caixa, decimal, maximo));
  QPointer<QLineEdit> alvo(caixa);
  FocusEvents::watch(caixa, [alvo] { seleciona_texto(alvo); }, {});
}

}  // namespace

std::optional<MargemBruta> margem_bruta(const QString& caixa) {
  const QString t = text::trim(caixa);
  const auto valor = text::parseDecimal(t);
  if (!valor) return std::nullopt;
  const double redondo = text::roundHalfEven(*valor);
  if (std::fabs(redondo) > kMaiorMargem) return std::nullopt;
  const auto pontos = static_cast<long long>(redondo);
  static const QRegularExpression inteiro(QStringLiteral("^-?[0-9]+$"));
  return MargemBruta{inteiro.match(t).hasMatch() ? t : QString::number(pontos), pontos};
}

JanelaMargensBrutas::JanelaMargensBrutas(const DesenhoMargensBrutas& d, JanelaSaidaBruta& principal)
    : desenho_(d), principal_(principal) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(d.titulo);
  setFixedSize(units::twipsToPixels(d.larguraTwips), units::twipsToPixels(d.alturaTwips));

  auto* frame =
      coloca(new QGroupBox(d.tituloMoldura, this), QStringLiteral("Frame1"), d.lugarMoldura);
  rotulo(frame, QStringLiteral("Label1"), QStringLiteral("Margem Padrão"), d.lugarLabel1)
      ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  for (const auto& c : d.colunas) {
    CaixaColuna col;
    col.chave = c.chave;
    col.padrao = rotulo(frame, c.nomePadrao, c.padrao, c.lugarPadrao);
    auto* figura = coloca(new QWidget(frame), c.nomeFigura, c.lugarFigura);
    QPalette branco = figura->palette();
    branco.setColor(QPalette::Window, Qt::white);
    figura->setPalette(branco);
    figura->setAutoFillBackground(true);
    col.caixa = coloca(new QLineEdit(frame), c.nomeCaixa, c.lugarCaixa);
    aplica_regras(col.caixa, d.decimal, kTamanhoColuna);
    colunas_.push_back(col);
  }
  rotulo(frame, QStringLiteral("Label5"), QStringLiteral("Novo Valor"), d.lugarLabel5);
  if (d.temSuperior) {
    rotulo(frame, QStringLiteral("Label6"), QStringLiteral("Margem Superior"), d.lugarLabel6);
    txtmargemsuperior_ =
        coloca(new QLineEdit(frame), QStringLiteral("txtmargemsuperior"), d.lugarSuperior);
    aplica_regras(txtmargemsuperior_, d.decimal, 0);
  }
  if (d.temCodigo) {
    txtcodigo_ = coloca(new QLineEdit(frame), QStringLiteral("txtcodigo"), d.lugarCodigo);
    txtcodigo_->hide();
  }

  QPushButton* gravar = botao(frame, QStringLiteral("cmd_gravar"),
                              QStringLiteral("&Gravar Margens"), d.botoes.gravar);
  QPushButton* teste = botao(frame, QStringLiteral("cmd_teste"),
                             QStringLiteral("&Impressão de Teste"), d.botoes.teste);
  QPushButton* sair =
      botao(frame, QStringLiteral("cmd_exit"), QStringLiteral("&Sair"), d.botoes.sair);
  connect(gravar, &QPushButton::clicked, this, [this] { cmd_gravar_Click(); });
  connect(teste, &QPushButton::clicked, this, [this] { cmd_teste_Click(); });
  connect(sair, &QPushButton::clicked, this, [this] { close(); });

  for (QLineEdit* caixa : caixas()) caixa->installEventFilter(this);
  carrega();
}

bool JanelaMargensBrutas::eventFilter(QObject* objeto, QEvent* evento) {
  // The focus the window opens with selects the box's text too, so a value typed at once
  // replaces it; a later return of the window's activation does not.
  if (evento->type() == QEvent::FocusIn && !focoInicial_) {
    focoInicial_ = true;
    if (static_cast<QFocusEvent*>(evento)->reason() == Qt::ActiveWindowFocusReason)
      seleciona_texto(qobject_cast<QLineEdit*>(objeto));
  }
  return QWidget::eventFilter(objeto, evento);
}

QList<QLineEdit*> JanelaMargensBrutas::caixas() const {
  QList<QLineEdit*> todas;
  for (const CaixaColuna& c : colunas_) todas.append(c.caixa);
  if (txtmargemsuperior_) todas.append(txtmargemsuperior_);
  return todas;
}

void JanelaMargensBrutas::carrega() {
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
  if (txtmargemsuperior_ && text::isBlank(txtmargemsuperior_->text()))
    txtmargemsuperior_->setText(desenho_.superiorCarga);
  if (txtcodigo_) {
    const QString codigo = principal_.txtcodigo();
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
    if (!esta || !anterior || *esta < *anterior)
      colunas_[k].caixa->setText(colunas_[k].padrao->text());
  }
}

void JanelaMargensBrutas::cmd_teste_Click() {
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
  if (!confere(caixas())) return;

  AmostraBruta amostra;
  for (const CaixaColuna& c : colunas_) amostra.colunas.push_back(*margem_bruta(c.caixa->text()));
  if (txtmargemsuperior_) amostra.superior = *margem_bruta(txtmargemsuperior_->text());
  if (txtcodigo_) amostra.codigo = txtcodigo_->text();
  amostra.intensidade = text::trim(principal_.cmbintensidade());
  amostra.velocidade = text::trim(principal_.cmbvelocidade());
  envia_spool(principal_, desenho_.amostra(amostra), desenho_.lote);
}
