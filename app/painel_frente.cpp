/*
 * Fills the product panel of box-front orders for the product chosen in cmb_referencia, with its
 * size grid, totals and photo. carrega_gradeFc asks the line index for lines with the chosen key's
 * hash and compares each of them. It fills the product fields from the first match and gives each
 * match one grid cell, field 2 as its caption and field 0 as its quantity. EXIBE_ITENS then shows
 * the filled cells and sets the totals, and pega_imagem loads the photo named by txtcodigo.
 */
#include "painel_frente.h"

#include "aviso.h"
#include "pedido.h"

#include "platform/files.h"
#include "platform/forms.h"
#include "platform/text.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPixmap>

namespace {

// Where each field of a box-front line goes, by the line's field count; -1: not in this layout.
struct LayoutFrente {
  int preco, semana, sufixo, faixa, promocao, subsegmento, complemento;
};

// Row is field count less kCamposFrenteMinimo: a 13-field line takes row 3, so price is field 7,
// week 8, banner 9, suffix 10 and promotion 11. Counts outside 10 to 15 get null and the line is
// passed over.
const LayoutFrente* layout_frente(qsizetype campos) {
  static const LayoutFrente layouts[] = {
      {-1, 7, 9, 8, 9, -1, -1},   // 10 fields
      {-1, 7, 10, 8, 9, -1, -1},  // 11
      {-1, 7, 10, 8, 9, -1, -1},  // 12
      {7, 8, 10, 9, 11, -1, -1},  // 13
      {7, 8, 10, 9, 11, 13, -1},  // 14
      {7, 8, 10, 9, 11, 13, 14},  // 15
  };
  if (campos < pedido::kCamposFrenteMinimo || campos > pedido::kCamposFrenteMaximo) return nullptr;
  return &layouts[campos - pedido::kCamposFrenteMinimo];
}

void preenche_produto(Controles& c, const QStringList& f, const LayoutFrente& l) {
  c.txtcodigo->setText(f.at(6).left(7));
  c.txtcor->setText(f.at(1));
  c.txtdescricao->setText(f.at(4));
  c.txtpreco->setText(l.preco >= 0 ? f.at(l.preco) : QString());
  QString semana = f.at(l.semana);
  if (!text::isBlank(f.at(l.sufixo))) semana += u'/' + text::trim(f.at(l.sufixo));
  c.txtsemana->setText(semana);
  c.txtbandeira->setText(f.at(l.faixa));
  c.txtpromocao->setText(f.at(l.promocao));
  // Subsegment and complement are written only when the layout has them; carrega_gradeFc cleared
  // both beforehand.
  if (l.subsegmento >= 0) c.txtsubsegmento->setText(f.at(l.subsegmento));
  if (l.complemento >= 0) c.txtcomplemento->setText(f.at(l.complemento));
}

// The first free cell (blank caption), or -1 when all 14 are taken.
int celula_livre(const Controles& c) {
  for (int j = 0; j < kCelulasGrade; ++j) {
    if (text::isBlank(c.Label7[j]->text())) return j;
  }
  return -1;
}

}  // namespace

QStringList partes_da_chave(const QComboBox* lista) {
  // Items from adiciona_produto carry their three parts as data. Any other item is split at "|"
  // and padded with empty parts, so callers can always read parts 0 to 2: "AB12345 | BLUSA" gives
  // an empty colour.
  QStringList partes = lista->currentData().toStringList();
  if (partes.size() != 3) {
    partes = lista->currentText().split(u'|');
    while (partes.size() < 3) partes.append(QString());
  }
  for (QString& p : partes) p = text::trim(p);
  return partes.mid(0, 3);
}

void adiciona_produto(QComboBox* lista, const QString& codigo, const QString& descricao,
                      const QString& cor) {
  const pedido::ChaveProduto chave{codigo, descricao, cor};
  lista->addItem(chave.texto(), QStringList{codigo, descricao, cor});
}

void OCULTA_ITENS(Controles& c) {
  for (int j = 0; j < kCelulasGrade; ++j) {
    c.Label7[j]->clear();
    c.txtnumero[j]->clear();
    c.Label7[j]->hide();
    c.txtnumero[j]->hide();
  }
}

void avisa_grade_cheia(const Controles& c) {
  avisa(
      QStringLiteral("Erro ao Preencher Dados.. Contate a Bravona e comunique o Erro no Pedido ") +
          c.txtarquivo->text(),
      MsgButtons::Ok, MsgIcon::Exclamation);
}

void carrega_gradeFc(Controles& c, EstadoJanela& e) {
  e.tem_foto_produto = false;
  OCULTA_ITENS(c);
  for (QLineEdit* t : {c.TXTPARES, c.TXTOCULTAS, c.txtsubsegmento, c.txtcomplemento}) t->clear();
  c.pctimage->clear();
  const QStringList chave = partes_da_chave(c.cmb_referencia);
  int encontradas = 0;
  bool gradeCheia = false;
  // The loader leaves the index of the lines it read; lines set otherwise get theirs here.
  if (!e.indice_frente || !e.indice_frente->feito_de(e.List1))
    e.indice_frente = std::make_shared<const pedido::IndiceLinhas>(e.List1, pedido::hash_frente);
  // The product's lines in list order, as a scan of the order would meet them.
  for (const qsizetype i :
       e.indice_frente->linhas_com(pedido::hash_da_chave(chave.at(0), chave.at(2), chave.at(1)))) {
    // The lookup hashes code, colour and description, matching hash_frente on fields 6, 1 and 4.
    // The hash only narrows the search, so each returned line is compared in full.
    const QStringList f = e.List1.at(i).split(u';');
    const LayoutFrente* layout = layout_frente(f.size());
    if (!layout) continue;
    if (text::trim(f.at(6)).left(7) != chave.at(0) || text::trim(f.at(4)) != chave.at(1) ||
        text::trim(f.at(1)) != chave.at(2))
      continue;
    if (encontradas == 0) preenche_produto(c, f, *layout);
    const int j = celula_livre(c);
    if (j >= 0) {
      c.Label7[j]->setText(f.at(2));
      c.txtnumero[j]->setText(f.at(0));
    } else if (!gradeCheia) {
      // Once per fill: an order with many extra lines must not ask for a click per line.
      avisa_grade_cheia(c);
      gradeCheia = true;
    }
    ++encontradas;
  }
  // EXIBE_ITENS runs once every cell is filled, and pega_imagem runs once preenche_produto has set
  // txtcodigo.
  EXIBE_ITENS(c);
  pega_imagem(c, e);
}

void EXIBE_ITENS(Controles& c) {
  std::int64_t adicional = 0;
  // The extra amount counts only while Frame2 is shown and txtlote is not blank.
  if (isShown(c.Frame2) && !text::isBlank(c.txtlote->text())) {
    if (const auto lote = text::parseInt16(c.txtlote->text())) {
      adicional = *lote;
    } else {
      avisa(QStringLiteral("O valor de Adicionar (") + c.txtlote->text() +
                QStringLiteral(
                    ") não é um número inteiro até 32767: nada foi adicionado às quantidades."),
            MsgButtons::Ok, MsgIcon::Exclamation);
    }
  }
  std::int64_t total = 0;
  for (int j = 0; j < kCelulasGrade; ++j) {
    QLineEdit* caixa = c.txtnumero[j];
    if (text::isBlank(caixa->text())) continue;
    c.Label7[j]->show();
    caixa->show();
    caixa->setReadOnly(false);
    // A cell that is not a quantity is shown but neither changed nor counted. Cells "10" and
    // "12,5" with 2 to add become "12" and "14" (12,5 rounds to 12), giving 26 and 52. Each call
    // adds the amount again.
    if (const auto valor = pedido::quantidade(caixa->text())) {
      caixa->setText(QString::number(*valor + adicional));
      total += *valor + adicional;
    }
  }
  c.TXTPARES->setText(QString::number(total));
  c.TXTOCULTAS->setText(QString::number(total + total));
}

void soma(Controles& c) {
  std::int64_t total = 0;
  // Unlike EXIBE_ITENS, this adds nothing and changes no cell.
  for (QLineEdit* caixa : c.txtnumero) {
    if (text::isBlank(caixa->text())) continue;
    if (const auto valor = pedido::quantidade(caixa->text())) total += *valor;
  }
  c.TXTPARES->setText(QString::number(total));
  c.TXTOCULTAS->setText(QString::number(total + total));
}

void pega_imagem(Controles& c, EstadoJanela& e) {
  e.tem_foto_produto = false;
  const QString nome = text::trim(c.txtcodigo->text()) + QStringLiteral(".jpg");
  // The name comes from the order file: it must name a file inside imagens, nothing else.
  const bool nomeSimples =
      !nome.contains(u'/') && !nome.contains(u'\\') && !nome.contains(QChar(0));
  const QString pasta = files::findNoCase(files::programFolder(), QStringLiteral("imagens"));
  QString caminho;
  if (nomeSimples && !pasta.isEmpty()) caminho = files::findNoCase(pasta, nome);
  const QFileInfo info(caminho);
  // Only a regular, non-hidden file that loads as an image sets the photo flag; anything else
  // clears the picture.
  if (!caminho.isEmpty() && info.isFile() && !info.isHidden()) {
    const QPixmap foto(caminho);
    if (!foto.isNull()) {
      c.pctimage->setPixmap(foto);
      e.tem_foto_produto = true;
      return;
    }
  }
  c.pctimage->clear();
}

void oculta_objetos() {}
