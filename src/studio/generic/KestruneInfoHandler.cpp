/*
 * Holds the studio's links and opens them for menu buttons. The constructor fills the members from
 * the project settings, and the scene data can reach them through the registered fields. Most
 * button messages pass one stored link straight to OpenLink; the store button first lets StorePage
 * choose between a game's pages.
 */
#include "studio/generic/KestruneInfoHandler.h"

#include "host/reflect/TypeInfo.h"
#include "host/services/Application.h"
#include "host/services/ProjectSettings.h"

namespace Kestrune::Information {

using Handler = KestruneInfoHandler;
using Link = KestruneInfoHandler::GameLinkHelper;

HOST_RECORD(KestruneInfoHandler::GameLinkHelper) {
    t.Field("name", &Link::name);
    t.Field("googlePlayStore", &Link::googlePlayStore);
    t.Field("appleAppStore", &Link::appleAppStore);
    t.Field("website", &Link::website);
}

HOST_COMPONENT(KestruneInfoHandler) {
    t.Field("website", &Handler::website);
    t.Field("supportContact", &Handler::supportContact);
    t.Field("gamePrivacyPolicy", &Handler::gamePrivacyPolicy);
    t.Field("fenmarsh", &Handler::fenmarsh);
    t.Field("facebook", &Handler::facebook);
    t.Field("twitter", &Handler::twitter);
    t.Field("instagram", &Handler::instagram);
    t.Field("dunmoor", &Handler::dunmoor);
    t.Field("ashgate", &Handler::ashgate);
    t.Message("URLButtonPressed", &Handler::URLButtonPressed);
    t.Message("GamePrivacyPolicyPressed", &Handler::GamePrivacyPolicyPressed);
    t.Message("FBButtonPressed", &Handler::FBButtonPressed);
    t.Message("TwitterButtonPressed", &Handler::TwitterButtonPressed);
    t.Message("InstaButtonPressed", &Handler::InstaButtonPressed);
    t.Message("OpenFenmarshStore", &Handler::OpenFenmarshStore);
}

// Takes the strings by value and moves them in, so temporaries such as those from GameLinks are
// not copied again.
Link::GameLinkHelper(std::string _name, std::string _google, std::string _apple,
                     std::string _website)
    : name(std::move(_name)),
      googlePlayStore(std::move(_google)),
      appleAppStore(std::move(_apple)),
      website(std::move(_website)) {}

namespace {
Link GameLinks(const char* _name, const std::string& _key) {
    using host::ProjectSettings;
    // Builds the setting names from a common key: "fenmarsh" reads "fenmarshGoogle",
    // "fenmarshApple" and "fenmarshWebsite". The order must match the constructor, because four
    // strings in a wrong order would still compile.
    return Link(_name, ProjectSettings::Link(_key + "Google"),
                ProjectSettings::Link(_key + "Apple"), ProjectSettings::Link(_key + "Website"));
}
}  // namespace

// supportContact is read as text and the others as links. The keys must match the names in the
// project settings exactly.
KestruneInfoHandler::KestruneInfoHandler()
    : website(host::ProjectSettings::Link("website")),
      supportContact(host::ProjectSettings::Text("supportContact")),
      gamePrivacyPolicy(host::ProjectSettings::Link("privacyPolicy")),
      fenmarsh(GameLinks("Fenmarsh", "fenmarsh")),
      facebook(host::ProjectSettings::Link("facebook")),
      twitter(host::ProjectSettings::Link("twitter")),
      instagram(host::ProjectSettings::Link("instagram")),
      dunmoor(GameLinks("Dunmoor", "dunmoor")),
      ashgate(GameLinks("Ashgate", "ashgate")) {}

std::string KestruneInfoHandler::StorePage(const GameLinkHelper& _game) {
    // On a phone the Google page is chosen even if a website is set. Elsewhere the website comes
    // first, and an empty one falls back to the Google page.
    if (host::Application::platform() == host::RuntimePlatform::Phone || _game.website.empty())
        return _game.googlePlayStore;
    return _game.website;
}

// The address comes from the button's message, not from a member, and goes on unchanged.
void KestruneInfoHandler::URLButtonPressed(std::string _url) {
    host::ProjectSettings::OpenLink(_url);
}
void KestruneInfoHandler::GamePrivacyPolicyPressed() {
    host::ProjectSettings::OpenLink(gamePrivacyPolicy);
}
void KestruneInfoHandler::FBButtonPressed() {
    host::ProjectSettings::OpenLink(facebook);
}
void KestruneInfoHandler::TwitterButtonPressed() {
    host::ProjectSettings::OpenLink(twitter);
}
void KestruneInfoHandler::InstaButtonPressed() {
    host::ProjectSettings::OpenLink(instagram);
}
void KestruneInfoHandler::OpenFenmarshStore() {
    host::ProjectSettings::OpenLink(StorePage(fenmarsh));
}

}  // namespace Kestrune::Information
