#pragma once
// Qt's own texts (the buttons of message boxes and dialogs, the folder dialog) in Brazilian
// Portuguese whatever the user's locale, as the rest of the program speaks.

// Loads Qt's Brazilian Portuguese translations into the application; false when they are
// not installed (Debian's qt6-translations-l10n), in which case Qt's texts stay in English.
bool installPortugueseTranslations();
