#pragma once
// Opens the studio's web pages and the store pages of the studio's games. The
// addresses default to the project's own link settings (content/project.json);
// the scene data may replace them.
#include <string>

#include "host/core/Component.h"

namespace Kestrune::Information {

class KestruneInfoHandler : public host::Component {
public:
    /// One game of the studio: its name and its pages.
    struct GameLinkHelper {
        std::string name;
        std::string googlePlayStore;
        std::string appleAppStore;
        std::string website;
        GameLinkHelper() = default;
        GameLinkHelper(std::string _name, std::string _google, std::string _apple,
                       std::string _website);
    };

    std::string website;
    std::string supportContact;
    std::string gamePrivacyPolicy;
    GameLinkHelper fenmarsh;
    std::string facebook;
    std::string twitter;
    std::string instagram;
    GameLinkHelper dunmoor;
    GameLinkHelper ashgate;

    KestruneInfoHandler();

    /// A game's page for this build: its store page on a phone, its website on the
    /// desktop and the web (the store page when it has no website).
    static std::string StorePage(const GameLinkHelper& _game);
    std::string DunmoorStoreLink() const { return StorePage(dunmoor); }
    std::string AshgateStoreLink() const { return StorePage(ashgate); }
    void URLButtonPressed(std::string _url);
    void GamePrivacyPolicyPressed();
    void FBButtonPressed();
    void TwitterButtonPressed();
    void InstaButtonPressed();
    void OpenFenmarshStore();
};

}  // namespace Kestrune::Information
