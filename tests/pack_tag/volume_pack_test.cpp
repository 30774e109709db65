#include "pack_tag/volume_pack.h"

#include <gtest/gtest.h>

namespace {

struct CasoVolume {
  int volume;
  const char* lblmax;
  int fim;
  const char* texto;
  const char* chave;
};

// The volume line of the carton label is padded by the length of the last volume's caption;
// the key that names the pack code is never padded.
const CasoVolume kVolumes[] = {
    {3, "12", 5, "03/12", "3/12"},  // two characters: two digits
    {4, "12", 5, "04/12", "4/12"},
    {3, "7", 3, "3/7", "3/7"},             // one character
    {3, "120", 3, "003/120", "3/120"},     // three characters: three digits
    {3, "1200", 3, "003/1200", "3/1200"},  // four characters still pad to three, not four
    {3, "", 9, "3/9", "3/"},               // empty caption: the volume and the last volume passed
    {3, "12345", 9, "3/9", "3/12345"},     // five or more: the same
    {3, " 9", 3, "03/ 9", "3/9"},          // the length counts blanks; the key is trimmed
};

TEST(VolumePack, VolumeTextAndKey) {
  for (const CasoVolume& c : kVolumes) {
    SCOPED_TRACE(std::string("volume ") + std::to_string(c.volume) + " of '" + c.lblmax + "'");
    EXPECT_EQ(texto_volume(c.volume, QString::fromUtf8(c.lblmax), c.fim), c.texto);
    EXPECT_EQ(chave_volume(c.volume, QString::fromUtf8(c.lblmax)), c.chave);
  }
}

struct CasoPack {
  const char* master;
  const char* chave;
  const char* codigo;
  const char* porque;
};

const QStringList kEanPack{
    QStringLiteral("1234567|17890000000031|3/12"),
    QStringLiteral(" 1234567 | 17890000000048 | 4/12 "),
    QStringLiteral("1234567|17890000000999|4/12"),  // a second entry for the same volume
    QStringLiteral("7654321|27890000000031|3/12"),
    QStringLiteral("1234567|17890000000055"),  // no volume part: never matches
    QStringLiteral("1234567|17890000000062|5/12|extra"),
    QStringLiteral("abc|17890000000079|6/12"),
};

const CasoPack kPacks[] = {
    {"1234567", "3/12", "17890000000031", "first part, volume: the second part"},
    {"1234567", "4/12", "17890000000048", "parts are trimmed; the first entry in list order"},
    {" 1234567 ", "3/12", "17890000000031", "the master code is trimmed as well"},
    {"7654321", "3/12", "27890000000031", "another product of the same volume"},
    {"1234567", "5/12", "17890000000062", "more than three parts still match by the third"},
    {"1234567", "6/12", "", "no entry for that product and volume"},
    {"ABC", "6/12", "", "compared case-sensitively"},
    {"1234567", "3/", "", "an empty last-volume caption finds nothing"},
};

TEST(VolumePack, PackCodeLookup) {
  for (const CasoPack& c : kPacks) {
    SCOPED_TRACE(c.porque);
    EXPECT_EQ(codigo_pack(kEanPack, QString::fromUtf8(c.master), QString::fromUtf8(c.chave)),
              QString::fromUtf8(c.codigo));
  }
}

}  // namespace
