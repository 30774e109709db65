#pragma once
// The volume of a carton as its label prints it and as the order's pack codes name it.

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The volume as the pack-code entries name it: "3/12" (i, "/", the trimmed last volume).
QString chave_volume(int volume, const QString& lblmax);

// The volume as the label prints it, padded by the length of the last volume's caption:
// "3/7", "03/12", "003/120", "003/1200"; with any other length the volume and `m_fim`.
QString texto_volume(int volume, const QString& lblmax, int m_fim);

// The pack codes of one product, by volume key: the first entry of `lsteanpack` for each
// (trimmed master code, trimmed volume), read once so a job looks up each volume at once.
// An entry that does not split into three parts never matches.
class CodigosPack {
 public:
  CodigosPack(const QStringList& lsteanpack, const QString& master);
  // The trimmed pack code of that volume; none when the product has no entry for it.
  std::optional<QString> codigo(const QString& chave) const;
  // Whether the product has no pack code at all: no entry, or only blank codes.
  bool vazio() const { return !temCodigo_; }

 private:
  QHash<QString, QString> porVolume_;
  bool temCodigo_ = false;
};

// The pack code of the first entry of `lsteanpack` ("master|pack code|volume") whose trimmed
// master code and trimmed volume equal the given ones; empty when there is none.
QString codigo_pack(const QStringList& lsteanpack, const QString& master, const QString& chave);
