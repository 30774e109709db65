/*
 * Finds an older order file in the program folder, loads its data lines into the window's hidden
 * list and reference combo, and merges the quantities of lines that share a tail. verifica_arquivo
 * must run first: it builds nome_arquivo_pedido, which the loaders and agrupa_itens read. A line
 * counts as data only when it starts with a digit, and fields split on ';'. A file that cannot be
 * read ends in a message box and leaves the list untouched.
 */
#include "pedido_antigo.h"

#include "platform/files.h"
#include "platform/messages.h"
#include "platform/text.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <vector>

namespace {

const QString kAtencao = QStringLiteral("ATENÇÃO!!!");
const QString kSeparador = QStringLiteral(" | ");

QString sufixo(const QString& tipo) {
  // Example: order "123" of type "Corrugado" gives "123b.txt"; an unknown type gives no suffix and
  // so no file name.
  if (tipo == u"Frente de Caixa" || tipo == u"Oculta") return QStringLiteral("a.txt");
  if (tipo == u"Corrugado") return QStringLiteral("b.txt");
  if (tipo == u"Acessório") return QStringLiteral("_AC.txt");
  return {};
}

bool linha_de_dados(const QString& linha) { return !linha.isEmpty() && linha.at(0).isDigit(); }

// The file's lines, or nothing after saying why (missing, empty or unreadable).
std::optional<QStringList> le_arquivo(const QString& caminho, const QString& nome,
                                      const QString& mensagem_ausente) {
  if (caminho.isEmpty() || !files::fileExists(caminho)) {
    msgBox(mensagem_ausente, MsgButtons::Ok, MsgIcon::Exclamation, kAtencao);
    return std::nullopt;
  }
  if (QFileInfo(caminho).size() == 0) {
    msgBox(QStringLiteral("O arquivo está em branco!"), MsgButtons::Ok, MsgIcon::Exclamation,
           kAtencao);
    return std::nullopt;
  }
  auto linhas = files::readLines(caminho);
  if (!linhas) {
    msgBox(QStringLiteral("O arquivo ") + nome + QStringLiteral(" não pôde ser lido!"),
           MsgButtons::Ok, MsgIcon::Exclamation, kAtencao);
  }
  return linhas;
}

enum class Chave { Frente, Acessorio };

void carrega(JanelaAntiga& j, Chave tipo) {
  const QString caminho = caminho_arquivo_antigo(j.nome_arquivo_pedido);
  const auto linhas =
      le_arquivo(caminho, j.nome_arquivo_pedido, QStringLiteral("O arquivo não existe!"));
  if (!linhas) return;

  // Seven fields reach f.at(6) for the front key; eight reach f.at(7) for the accessory key.
  const int campos_minimos = tipo == Chave::Frente ? 7 : 8;
  QStringList lista;
  QStringList chaves;
  QSet<QString> vistas;
  QStringList ignoradas;
  for (qsizetype n = 0; n < linhas->size(); ++n) {
    const QString& linha = linhas->at(n);
    if (!linha_de_dados(linha) || text::isBlank(linha)) continue;
    const QStringList f = linha.split(u';');
    if (f.size() < campos_minimos) {
      // Line numbers count every file line from 1, data or not.
      ignoradas.append(QString::number(n + 1));
      continue;
    }
    // Example: the front line "1;A;B;C;D;E;1234567890" gives the key "D | A | 12345678".
    const QString chave = tipo == Chave::Frente
                              ? f.at(4) + kSeparador + f.at(1) + kSeparador + f.at(6).left(8)
                              : f.at(3) + kSeparador + f.at(1) + kSeparador + f.at(7);
    const bool nova = !vistas.contains(chave);
    if (nova) {
      vistas.insert(chave);
      chaves.append(chave);
    }
    // Front orders keep every data line, repeats included; accessory orders keep only the first
    // line of each key. The combo gets each key once, in first-seen order.
    if (nova || tipo == Chave::Frente) lista.append(linha);
  }

  *j.List1 = std::move(lista);
  j.cmb_referencia->clear();
  j.cmb_referencia->addItems(chaves);
  if (j.cmb_referencia->count() > 0) j.cmb_referencia->setCurrentIndex(0);

  if (!ignoradas.isEmpty()) {
    msgBox(QStringLiteral("Linhas do arquivo ") + j.nome_arquivo_pedido +
               QStringLiteral(" que não foram lidas (faltam campos): ") +
               ignoradas.join(QStringLiteral(", ")),
           MsgButtons::Ok, MsgIcon::Exclamation, kAtencao);
  }
}

// A quantity: a whole number with blanks around it and an optional sign.
std::optional<qint64> quantidade(const QString& linha) {
  const qsizetype fim = linha.indexOf(u';');
  if (fim < 0) return std::nullopt;
  bool ok = false;
  // Example: " 12 ;..." gives 12 and "-3;..." gives -3. A line without ';', or with other text
  // before it, gives nothing.
  const int valor = text::trim(linha.left(fim)).toInt(&ok);
  if (!ok) return std::nullopt;
  return valor;
}

// A number as the user's settings write it: whole, or with a decimal comma.
QString numero(double valor) {
  // Up to 15 significant digits with trailing zeros dropped, so 8 × 1.1 prints "8,8".
  QString s = QString::number(valor, 'g', 15);
  s.replace(u'.', u',');
  return s;
}

}  // namespace

QString caminho_arquivo_antigo(const QString& nome) {
  // A blank name, or one with a folder separator, gives an empty path, which callers treat as
  // missing; lookups therefore stay inside the program folder.
  if (text::isBlank(nome) || nome.contains(u'/') || nome.contains(u'\\')) return {};
  return files::findNoCase(files::programFolder(), nome);
}

void verifica_arquivo(JanelaAntiga& j) {
  // The name is cleared first, so a blank order number or an unknown type leaves no file name. A
  // name whose file is missing is still kept after the message.
  j.nome_arquivo_pedido.clear();
  const QString numero = text::trim(j.txtarquivo->text());
  if (numero.isEmpty()) return;
  const QString s = sufixo(j.cmbtipo->currentText());
  if (s.isEmpty()) return;
  j.nome_arquivo_pedido = numero + s;
  const QString caminho = caminho_arquivo_antigo(j.nome_arquivo_pedido);
  if (caminho.isEmpty() || !files::fileExists(caminho)) {
    msgBox(QStringLiteral("O arquivo ") + j.nome_arquivo_pedido +
           QStringLiteral(", não foi localizado..."));
  }
}

void carrega_pedido_frente(JanelaAntiga& j) { carrega(j, Chave::Frente); }
void carrega_pedido_acessorio(JanelaAntiga& j) { carrega(j, Chave::Acessorio); }

void agrupa_itens(JanelaAntiga& j, QStringList& lista, const QString& percentual) {
  const QString caminho = caminho_arquivo_antigo(j.nome_arquivo_pedido);
  const auto linhas = le_arquivo(caminho, j.nome_arquivo_pedido,
                                 QStringLiteral("Arquivo: ") +
                                     files::join(files::programFolder(), j.nome_arquivo_pedido) +
                                     QStringLiteral(", não foi localizado"));
  if (!linhas) return;

  std::optional<double> fator;
  if (!text::isBlank(percentual)) {
    const auto p = text::parseDecimal(percentual);
    if (!p) {
      msgBox(QStringLiteral("O percentual ") + percentual + QStringLiteral(" não é um número."),
             MsgButtons::Ok, MsgIcon::Exclamation, kAtencao);
      return;
    }
    // Example: "10" gives a factor of 1.1; a blank percentage leaves the totals unscaled.
    fator = *p / 100 + 1;
  }

  for (const QString& linha : *linhas) {
    // Data lines are appended to whatever lista already holds, and lista is replaced only when it
    // reaches two lines.
    if (linha_de_dados(linha)) lista.append(linha);
  }
  if (lista.size() < 2) return;

  // Groups by the last 7 characters, in the order of their first lines: one pass.
  struct Grupo {
    QString chave;
    qint64 soma = 0;
  };
  std::vector<Grupo> grupos;
  QHash<QString, qsizetype> indice;
  std::vector<qsizetype> grupo_da_linha(lista.size(), -1);
  for (qsizetype i = 0; i < lista.size(); ++i) {
    const auto q = quantidade(lista.at(i));
    if (!q) continue;
    // The key is the line's last 7 characters, separators included.
    const QString chave = lista.at(i).right(7);
    auto it = indice.find(chave);
    if (it == indice.end()) {
      it = indice.insert(chave, static_cast<qsizetype>(grupos.size()));
      grupos.push_back({chave, 0});
    }
    grupos[*it].soma += *q;
    grupo_da_linha[i] = *it;
  }

  QStringList resultado;
  resultado.reserve(lista.size());
  for (qsizetype i = 0; i < lista.size(); ++i) {
    const qsizetype g = grupo_da_linha[i];
    // Lines without a quantity, or in a group whose sum is zero or less, stay in place and in
    // order.
    if (g < 0 || grupos[g].soma <= 0) resultado.append(lista.at(i));
  }
  for (const Grupo& g : grupos) {
    if (g.soma <= 0) continue;
    const QString total =
        fator ? numero(static_cast<double>(g.soma) * *fator) : QString::number(g.soma);
    // Example: "5;X;ABC1234" and "3;Y;ABC1234" become one line "8;ABC1234" after the kept lines,
    // or "8,8;ABC1234" with 10 %. The other fields of the merged lines are dropped.
    resultado.append(total + u';' + g.chave);
  }
  lista = std::move(resultado);
}
