/*
 * Builds synthetic order lines from a product number and a size index alone, so the same arguments
 * always give the same text. `linha` joins fifteen fields made by `codigo`, `cor`, `descricao`,
 * `tamanho` and `quantidade`, and `chave` joins three of those the way a key is shown. `pedido`
 * puts the banner first and then every product for size 0, then size 1 and so on.
 * `pedido_preenchido` builds the padded variant with its own colour table and inline code.
 */
#include "pedido_gerado.h"

namespace pedido_gerado {
namespace {

// The fourth product of every four shares the first one's code and description.
QString codigo(int produto) {
  // Products 4 to 7 all give base 4, but 7 is the only one with `produto % 4 == 3`; product 3
  // gives base 0 and so shares product 0's code "1000000".
  const int base = produto % 4 == 3 ? produto - 3 : produto;
  // The width is a minimum, not a cap: base 12 gives "1000012", and a base of 1000000 or more
  // gives a longer code.
  return QStringLiteral("1%1").arg(base, 6, 10, QLatin1Char('0'));
}

QString cor(int produto) {
  static const QString cores[] = {QStringLiteral("PRETO"), QStringLiteral("BRANCO"),
                                  QStringLiteral("AZUL"), QStringLiteral("Preto")};
  // Product 0 gets "PRETO" and product 3 gets "Preto". Both have code base 0 and description 0, so
  // their keys differ only in letter case.
  return cores[produto % 4];
}

// Integer division groups four products per model: products 4 to 7 are all "SAPATO MODELO 1".
QString descricao(int produto) { return QStringLiteral("SAPATO MODELO %1").arg(produto / 4); }

}  // namespace

// Size 0 is "33" and size 13 is "46".
QString tamanho(int t) { return QString::number(33 + t); }

// Cycles through 1 to 36: product 2 in size 5 gives 8, and product 30 in size 6 gives 36 % 36 = 0,
// so 1.
int quantidade(int produto, int t) { return 1 + (produto + t) % 36; }

QString chave(int produto) {
  return codigo(produto) + QStringLiteral(" | ") + descricao(produto) + QStringLiteral(" | ") +
         cor(produto);
}

QString linha(int produto, int t) {
  // Size 0 gives "033".
  const QString t3 = QStringLiteral("%1").arg(33 + t, 3, 10, QLatin1Char('0'));
  const bool comPreco = produto % 2 == 1;
  QStringList f;
  // Product 12 in size 0 gives "780000012033" for the seventh field and "1000012033" for the
  // eighth.
  f << QString::number(quantidade(produto, t)) << cor(produto) << tamanho(t)
    << QString::number(t + 1) << descricao(produto)
    << QStringLiteral("78%1%2").arg(produto, 7, 10, QLatin1Char('0')).arg(t3)
    << codigo(produto) + t3 << (comPreco ? QStringLiteral("199,90") : QStringLiteral("0,00"))
    << QStringLiteral("23") << QStringLiteral("A") << QStringLiteral("2") << QStringLiteral("N")
    << QStringLiteral("0") << QStringLiteral("CALCADOS FEMININOS ADULTOS ESPECIAIS")
    << QStringLiteral("SALTO ALTO FINO COM TIRAS DE VERNIZ");
  return f.join(u';');
}

QStringList pedido(int produtos) {
  QStringList linhas;
  // Room for the banner plus one line per product and size.
  linhas.reserve(produtos * kTamanhos + 1);
  linhas << QStringLiteral("LOJA TORNELZ 15 - PEDIDO GERADO - FRENTE DE CAIXA");
  // Sizes form the outer loop, so consecutive lines belong to different products.
  for (int t = 0; t < kTamanhos; ++t) {
    for (int p = 0; p < produtos; ++p) linhas << linha(p, t);
  }
  return linhas;
}

QStringList pedido_preenchido(int produtos) {
  // As in `cor`, the fourth entry differs from the first only in case, which keeps product 3 a key
  // of its own.
  static const QString cores[] = {QStringLiteral("PRETO"), QStringLiteral("BRANCO NEVE"),
                                  QStringLiteral("AZUL ÍNDIGO"), QStringLiteral("Preto")};
  // `leftJustified` and `rightJustified` do not truncate here, so a text longer than its width
  // keeps its full length.
  auto esquerda = [](const QString& s, int largura) { return s.leftJustified(largura); };
  auto direita = [](const QString& s, int largura) { return s.rightJustified(largura); };
  QStringList linhas;
  linhas.reserve(produtos * kTamanhos + 2);
  linhas << QStringLiteral("LOJA TORNELZ 15 - PEDIDO GERADO - FRENTE DE CAIXA")
         << QStringLiteral(" QTDE;COR                 ;TAM ;ITEM;DESCRIÇÃO");
  for (int t = 0; t < kTamanhos; ++t) {
    const QString t3 = QStringLiteral("%1").arg(33 + t, 3, 10, QLatin1Char('0'));
    for (int p = 0; p < produtos; ++p) {
      // Same grouping as `codigo`, and `base / 4` equals `p / 4` in every case: product 7 gives
      // base 4 and model 1.
      const int base = p % 4 == 3 ? p - 3 : p;
      const QString codigo = QStringLiteral("1%1").arg(base, 6, 10, QLatin1Char('0'));
      const QStringList f{
          direita(QString::number(quantidade(p, t)), 5),
          esquerda(cores[p % 4], 20),
          esquerda(tamanho(t), 4),
          direita(QString::number(t + 1), 4),
          esquerda(QStringLiteral("SAPATO CAMURÇA SALTO MÉDIO %1").arg(base / 4), 40),
          QStringLiteral("78%1%2").arg(p, 7, 10, QLatin1Char('0')).arg(t3),
          esquerda(codigo + t3, 12),
          direita(p % 2 == 1 ? QStringLiteral("199,90") : QStringLiteral("0,00"), 10),
          direita(QStringLiteral("23"), 4),
          QStringLiteral("A"),
          direita(QStringLiteral("2"), 3),
          QStringLiteral("N"),
          direita(QStringLiteral("0"), 3),
          esquerda(QStringLiteral("CALÇADOS FEMININOS ADULTOS – ESPECIAIS"), 45),
          esquerda(QStringLiteral("SALTO ALTO FINO COM TIRAS DE VERNIZ"), 40)};
      linhas << f.join(u';');
    }
  }
  return linhas;
}

}  // namespace pedido_gerado
