/*
 * Loads an order into the main window. It lists the order folder's .txt files that match the typed
 * number and picks the first whose upper-cased name holds the kind's word, then records the number
 * in the ini file and switches to the kind's panel. It then reads and parses the file, reusing the
 * parse held in EstadoJanela when the file is unchanged, fills the product list and loads the
 * first product. A missing, empty or unreadable file shows a message through `avisa` and ends the
 * load. `carrega_produto` later picks its loader from the Frame1 caption that `mostra_painel` set.
 */
#include "carga_pedido.h"

#include "aviso.h"
#include "painel_acessorio.h"
#include "painel_corrugado.h"
#include "painel_frente.h"
#include "pedido.h"

#include "labels/module1.h"
#include "platform/files.h"
#include "platform/text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kAtencao = QStringLiteral("ATENÇÃO!!!");

// The order files that hold the number, in name order without regard to case. Hidden
// files are not orders.
QStringList lista_arquivos(const QString& pasta, const QString& numero) {
  // The number is trimmed first, so spaces typed around it do not stop a file from matching.
  QStringList nomes = files::listFilesContaining(pasta, text::trim(numero), QStringLiteral(".txt"));
  nomes.erase(std::remove_if(nomes.begin(), nomes.end(),
                             [&](const QString& nome) {
                               // Joined with the folder because a bare name would be resolved
                               // against the working directory, not the order folder.
                               return QFileInfo(files::join(pasta, nome)).isHidden();
                             }),
              nomes.end());
  // This order decides which file wins when several names hold the kind's word; the stable sort
  // keeps the listing order of names that differ only in case.
  std::stable_sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  return nomes;
}

// 'B' shows the carton panel (Frame3); any other letter shows Frame1, captioned as accessory for
// 'C' and as box front otherwise, which is the caption `carrega_produto` tests.
void mostra_painel(Controles& c, QChar letra) {
  if (letra == u'B') {
    c.Frame3->show();
    c.Frame1->hide();
  } else {
    c.Frame3->hide();
    c.Frame1->show();
    c.Frame1->setTitle(letra == u'C' ? kTituloAcessorio : kTituloFrente);
  }
  // The photo belongs to the product panel.
  c.pctimage->setVisible(letra != u'B');
  // Hidden until a read succeeds, so a failed load shows no banner from an earlier order.
  c.LBLTORNELZ->hide();
}

// The order read from the file at `caminho`; what an earlier load read is taken again when
// the file is the same one, unchanged (same size, modification and change times). Empty
// when the file cannot be read.
std::shared_ptr<const pedido::PedidoLido> le_arquivo(EstadoJanela& e, const QString& caminho,
                                                     const QFileInfo& info) {
  // All six must match; the kind letter counts because the parse depends on `letra_tipo`.
  EstadoJanela::PedidoEmMemoria& m = e.pedido_em_memoria;
  const QDateTime modificado = info.lastModified();
  const QDateTime alterado = info.fileTime(QFileDevice::FileMetadataChangeTime);
  if (m.lido && m.caminho == caminho && m.letra == e.letra_tipo && m.tamanho == info.size() &&
      m.modificado == modificado && m.alterado == alterado)
    return m.lido;
  // Forgotten first: a file that changed is never taken from memory, even when this read fails.
  m = {};
  QFile arquivo(caminho);
  // Returns empty with the memory already cleared, so the next load reads the file again.
  if (!arquivo.open(QIODevice::ReadOnly)) return nullptr;
  auto lido = std::make_shared<const pedido::PedidoLido>(
      pedido::le_pedido(QByteArrayView(arquivo.readAll()), e.letra_tipo));
  // Stored only after a successful read; the shared pointer lets `List1` and `lsteanpack` share
  // the parsed lists.
  m = {caminho, e.letra_tipo, info.size(), modificado, alterado, lido};
  return lido;
}

// For the lines {3, 7, 12} this gives "3, 7, 12".
QString lista_linhas(const QList<int>& linhas) {
  QStringList numeros;
  for (int n : linhas) numeros.append(QString::number(n));
  return numeros.join(QStringLiteral(", "));
}

}  // namespace

void carrega_produto(Controles& c, EstadoJanela& e) {
  if (c.Frame1->title() == kTituloAcessorio) {
    carrega_grade_Acessorio(c, e);
  } else {
    carrega_gradeFc(c, e);
  }
  // Runs after either panel loader.
  oculta_objetos();
}

void carrega_pedido(Controles& c, EstadoJanela& e) {
  // State from the previous order is reset before anything can fail, and the print button is
  // hidden again on each failure below.
  e.lblpacknovo = QStringLiteral("T");
  e.tem_departamento = false;
  c.frmtag->hide();
  c.cmd_printacessorio->show();
  e.lsteanpack.clear();

  const QString tipo = c.cmbtipo->currentText();
  e.letra_tipo = pedido::letra_do_tipo(tipo);
  if (text::upper(tipo) == u"TAG") c.frmtag->show();

  // The fallback replaces `lblpath` itself, so later loads also search the program folder.
  if (!files::folderExists(e.lblpath)) e.lblpath = files::programFolder();

  const QString numero = c.txtarquivo->text();
  const QStringList nomes = lista_arquivos(e.lblpath, numero);
  if (nomes.isEmpty()) {
    avisa(QStringLiteral("O Pedido ") + numero + QStringLiteral(", não foi localizado em ") +
          e.lblpath);
    c.cmd_printacessorio->hide();
    return;
  }
  // For example, if the word were TAG, the list ["123 CAIXA.txt", "123 tag.txt"] would give the
  // second name, since each name is upper-cased before the test.
  const QString palavra = pedido::palavra_do_tipo(e.letra_tipo);
  QString nome;
  for (const QString& n : nomes) {
    if (text::upper(n).contains(palavra)) {
      nome = n;
      break;
    }
  }
  if (nome.isEmpty()) {
    avisa(QStringLiteral("O arquivo não foi localizado... "));
    c.cmd_printacessorio->hide();
    return;
  }
  // Opened under the name it was listed with: the same file, whatever the case of its name.
  const QString caminho = files::join(e.lblpath, nome);

  GravaIni ini(caminho_arquivo_ini());
  ini.grava(QStringLiteral("Config"), QStringLiteral("arquivo"), numero);
  // A failed write is reported once per run, and the load goes on.
  if (!ini.conclui() && !e.avisou_falha_gravacao_pedido) {
    e.avisou_falha_gravacao_pedido = true;
    ini.confere();
  }
  // The panel switches before the existence checks, so a missing file still leaves the chosen
  // kind's panel showing.
  mostra_painel(c, e.letra_tipo);

  if (!files::fileExists(caminho)) {
    avisa(QStringLiteral("O arquivo não existe!"), MsgButtons::Ok, MsgIcon::Exclamation, kAtencao);
    return;
  }
  const QFileInfo info(caminho);
  // A size of zero is refused here, so `le_arquivo` never parses an empty file.
  if (info.size() == 0) {
    avisa(QStringLiteral("O arquivo está em branco!"), MsgButtons::Ok, MsgIcon::Exclamation,
          kAtencao);
    return;
  }
  const std::shared_ptr<const pedido::PedidoLido> lidoAgora = le_arquivo(e, caminho, info);
  if (!lidoAgora) {
    avisa(QStringLiteral("O arquivo ") + nome + QStringLiteral(" não pôde ser lido!"),
          MsgButtons::Ok, MsgIcon::Exclamation, kAtencao);
    return;
  }

  const pedido::PedidoLido& lido = *lidoAgora;
  const bool corrugado = e.letra_tipo == u'B';
  QComboBox* lista = corrugado ? c.cmb_referencia1 : c.cmb_referencia;
  // The same lines again (the second load of one Enter) keep the indexes made on them.
  if (!e.List1.isSharedWith(lido.linhas)) {
    e.List1 = lido.linhas;
    // New lines drop both size indexes, so each is rebuilt by its next reader.
    for (auto& indice : e.indice_tamanhos) indice.reset();
  }
  e.indice_frente = lido.indice_frente;
  lista->clear();
  c.LBLTORNELZ->setText(lido.bandeira);
  c.LBLTORNELZ->show();
  e.tem_departamento = lido.tem_departamento;
  e.lsteanpack = lido.eanpack;
  for (const pedido::ChaveProduto& p : lido.produtos)
    adiciona_produto(lista, p.codigo, p.descricao, p.cor);

  // Carton orders always load their first product; the other kinds load it only when its text is
  // not blank.
  if (lista->count() > 0) {
    lista->setCurrentIndex(0);
    if (corrugado) {
      carrega_corrugado(c, e);
    } else if (!text::isBlank(lista->currentText())) {
      carrega_produto(c, e);
    }
  }
  // After each load the grid totals are locked; double-clicking one of them toggles the lock.
  for (QLineEdit* t : {c.txtgrade1, c.txtgrade2, c.txttotgrade}) t->setReadOnly(true);
  c.txtpromocao->clear();

  // Reported last, after the panel is filled, so the operator sees the loaded order behind the
  // message.
  if (!lido.linhas_ignoradas.isEmpty()) {
    avisa(QStringLiteral("Linhas do arquivo ") + nome +
              QStringLiteral(" que não foram lidas (faltam campos, o volume não é um número ou "
                             "um campo da caixa tem \"|\"): ") +
              lista_linhas(lido.linhas_ignoradas),
          MsgButtons::Ok, MsgIcon::Exclamation, kAtencao);
  }
}
