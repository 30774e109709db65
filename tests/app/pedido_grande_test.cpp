// An order of real size through the real window: 50,000 lines (3,572 products of 14 sizes,
// every product's lines spread over the whole file) made on the fly, loaded by the operator's
// Enter, lists exactly the products a plain scan of the file finds, in the order of their
// first line, and the first and the last product show their own 14 sizes.

#include "janela_teste.h"

#include "tests/support/pedido_gerado.h"

#include <set>

namespace {

constexpr int kProdutos = 3572;

class PedidoGrande : public JanelaTeste {
 protected:
  void SetUp() override {
    JanelaTeste::SetUp();
    escreve_figuras();
  }

  // Each product key once, in the order of its first line, exactly as the line gives it.
  static QStringList chaves_da_varredura(const QStringList& linhas) {
    QStringList chaves;
    std::set<QString> vistas;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
      const QStringList f = linhas.at(i).split(u';');
      const QString chave = f.at(6).left(7) + " | " + f.at(4) + " | " + f.at(1);
      if (vistas.insert(chave).second) chaves << chave;
    }
    return chaves;
  }

  // The size grid the generator gave the product.
  static QStringList grade_gerada(int produto) {
    QStringList celulas;
    for (int t = 0; t < pedido_gerado::kTamanhos; ++t)
      celulas << pedido_gerado::tamanho(t) + u'=' +
                     QString::number(pedido_gerado::quantidade(produto, t));
    return celulas;
  }

  QStringList produtos_listados() {
    QStringList itens;
    for (int i = 0; i < c().cmb_referencia->count(); ++i) itens << c().cmb_referencia->itemText(i);
    return itens;
  }
};

TEST_F(PedidoGrande, CinquentaMilLinhasListamCadaProdutoUmaVez) {
  const QStringList linhas = pedido_gerado::pedido(kProdutos);
  ASSERT_EQ(linhas.size(), 50009);  // the banner line and 50,008 data lines
  escreve_pedido("PEDIDO 990001 FRENTE.txt", linhas);
  const QStringList esperadas = chaves_da_varredura(linhas);
  ASSERT_EQ(esperadas.size(), kProdutos);
  // The keys that differ only in the letter case of the colour are two products.
  EXPECT_EQ(esperadas.at(0), "1000000 | SAPATO MODELO 0 | PRETO");
  EXPECT_EQ(esperadas.at(3), "1000000 | SAPATO MODELO 0 | Preto");
  EXPECT_EQ(esperadas.last(), pedido_gerado::chave(kProdutos - 1));

  abre();
  carrega("990001");
  EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
  EXPECT_EQ(produtos_listados(), esperadas);
  EXPECT_EQ(e().List1.size(), 50008);

  // The first product is shown at once; the last one when the operator chooses it.
  EXPECT_EQ(c().cmb_referencia->currentIndex(), 0);
  EXPECT_EQ(grade(), grade_gerada(0));
  EXPECT_EQ(c().txtcodigo->text(), "1000000");
  EXPECT_EQ(c().txtcor->text(), "PRETO");
  EXPECT_EQ(c().txtpreco->text(), "0,00");
  escolhe(c().cmb_referencia, kProdutos - 1);
  EXPECT_EQ(grade(), grade_gerada(kProdutos - 1));
  EXPECT_EQ(c().txtdescricao->text(), "SAPATO MODELO 892");
  EXPECT_EQ(c().txtcor->text(), "Preto");  // not the lines of its "PRETO" twin
  EXPECT_EQ(c().txtpreco->text(), "199,90");
  EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
}

}  // namespace
