// TFontconfigLocator: finds installed fonts by family name through fontconfig.
#pragma once

#include "platform/graphics/FontLocator.h"

// fontconfig's configuration (FcConfig), declared by the name fontconfig gives it so its header stays
// out of ours.
struct _FcConfig; // NOLINT(bugprone-reserved-identifier)

// fontconfig always answers with some font, so Find counts an answer only when its family is the one
// asked for; Fallback takes whatever fontconfig offers for the name.
class TFontconfigLocator : public TFontLocator {
public:
    // Throws std::runtime_error when fontconfig cannot start.
    TFontconfigLocator();
    ~TFontconfigLocator() override;
    TFontconfigLocator(const TFontconfigLocator&) = delete;
    TFontconfigLocator& operator=(const TFontconfigLocator&) = delete;

    bool Find(const std::string& family, bool bold, bool italic, TResolvedFont& out) override;
    bool Fallback(const std::string& family, bool bold, bool italic, TResolvedFont& out) override;

private:
    bool Match(const std::string& family, bool bold, bool italic, TResolvedFont& out);

    // The program's own configuration of fontconfig, not the process-wide default one that other
    // libraries in the process may share.
    _FcConfig* FConfig = nullptr;
};
