/*
 * Builds and starts a raw print job through two files in the program folder, both looked up in any
 * letter case. envia_spool first refuses any job whose texts carry printer command characters. It
 * then deletes the old spool, writes the job's lines into a new one and, only when no batch file
 * exists, writes one from conteudo_lote. The batch file is then handed to batch::start with
 * caminho_arquivo_ini().
 */
#include "saida_bruta.h"

#include "labels/module1.h"
#include "platform/batch_runner.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace {

// A port label equal to this, in any letter case, means a parallel port: the batch copies straight
// to it with no net use lines.
const QString kParalela = QStringLiteral("PARALELA");

}  // namespace

QString arquivo_spool() { return files::resolveNoCase(files::programFolder(), kArquivoSpool); }

QString bat_impressao() { return files::resolveNoCase(files::programFolder(), kBatImpressao); }

// Only ç and Ç are replaced; "Açaí" becomes "A\87aí".
QString troca_zpl(QString& m_string) {
  m_string.replace(QStringLiteral("ç"), QStringLiteral("\\87"));
  m_string.replace(QStringLiteral("Ç"), QStringLiteral("\\80"));
  return m_string;
}

QByteArray conteudo_lote(const JanelaSaidaBruta& janela, FormaLote forma) {
  const QString porta = janela.LBLPORTAPARELELA();
  // With portaAparada, a port of " LPT2 " gives "net use LPT2: /delete"; the copy line below
  // always keeps the port as labelled.
  const QString portaLigacao = forma.portaAparada ? text::trim(porta) : porta;
  QByteArray bytes;
  if (text::upper(janela.lblporta()) != kParalela) {
    bytes +=
        text::toCp1252(QStringLiteral("net use ") + portaLigacao + QStringLiteral(": /delete"));
    bytes += "\r\n";
    bytes += text::toCp1252(QStringLiteral("net use ") + portaLigacao + QStringLiteral(": \\\\") +
                            kEnderecoLocal + u'\\' + text::trim(janela.lblcompartilhamento()) +
                            QStringLiteral(" /yes"));
    bytes += "\r\n";
  }
  bytes += text::toCp1252(QStringLiteral("type ") + kArquivoSpool + QStringLiteral(" > ") + porta);
  // avancoNaCopia ends the copy line with "\n\r\n".
  if (forma.avancoNaCopia) bytes += '\n';
  bytes += "\r\n";
  return bytes;
}

void apaga_spool() {
  const QString spool = files::findNoCase(files::programFolder(), kArquivoSpool);
  if (!spool.isEmpty()) files::removeFile(spool);
}

std::optional<QString> texto_com_comandos(const QStringList& textos) {
  for (const QString& texto : textos) {
    // Other_Control takes in CR, LF, SOH and STX, so a single text with a line break is enough to
    // refuse the job.
    for (const QChar c : texto) {
      if (c == u'^' || c == u'~' || c.category() == QChar::Other_Control) return texto;
    }
  }
  return std::nullopt;
}

bool envia_spool(const JanelaSaidaBruta& janela, const TrabalhoBruto& trabalho, FormaLote forma) {
  if (const auto comandos = texto_com_comandos(trabalho.textos)) {
    msgBox(QStringLiteral("O texto ") + *comandos +
               QStringLiteral(" tem caracteres que a impressora entende como comandos (^, ~ ou de "
                              "controle). Nada foi impresso."),
           MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
  }
  // Deleting first means a failed write below leaves no earlier job in place.
  apaga_spool();
  QByteArray bytes;
  for (const QString& linha : trabalho.linhas) {
    bytes += text::toCp1252(linha);
    bytes += "\r\n";
  }
  if (!files::writeBytesAtomically(arquivo_spool(), bytes)) {
    msgBox(QStringLiteral("Não foi possível gravar o arquivo de impressão %1 na pasta do "
                          "programa. Nada foi enviado à impressora.")
               .arg(kArquivoSpool),
           MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
  }
  // An existing batch file is kept as it was written, whatever the labels say now.
  QString lote = files::findNoCase(files::programFolder(), kBatImpressao);
  if (lote.isEmpty()) {
    lote = bat_impressao();
    if (!files::writeBytesAtomically(lote, conteudo_lote(janela, forma))) {
      msgBox(QStringLiteral("Não foi possível gravar o arquivo %1 na pasta do programa. Nada foi "
                            "enviado à impressora.")
                 .arg(kBatImpressao),
             MsgButtons::Ok, MsgIcon::Exclamation);
      return false;
    }
  }
  // True only when the runner reports that the batch started.
  return batch::start(lote, caminho_arquivo_ini());
}
