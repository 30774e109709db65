#include "module1.h"

#include "platform/files.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <QLineEdit>

QString fonte_etiqueta;

QString caminho_arquivo_ini() {
  return files::resolveNoCase(files::programFolder(), kArquivoIni);
}

QString le_ini(const QString& arquivo, const QString& secao, const QString& chave,
               const QString& padrao) {
  int tamanho = 256;
  QString buffer;
  int lidos = 0;
  for (;;) {
    lidos = profile::getString(secao, chave, padrao, &buffer, tamanho, arquivo);
    // A value that filled the buffer may have been cut: read again with a larger one.
    if (lidos < tamanho - 1) break;
    tamanho += 256;
  }
  return lidos <= 0 ? QString() : buffer.left(lidos);
}

bool seleciona_impressora(const QString& nome) {
  const QStringList instaladas = printers::installed();
  if (instaladas.isEmpty()) return false;
  for (int i = 0; i < instaladas.size(); ++i) {
    if (instaladas.at(i) == nome) return printers::makeCurrent(i);
  }
  return false;
}

void seleciona_texto(QLineEdit* caixa) {
  if (!caixa) return;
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
  if (tecla == kFullStop) return kComma;
  return (isDigit(tecla) || tecla == kBackspace || tecla == kComma || tecla == kMinus) ? tecla : 0;
}
