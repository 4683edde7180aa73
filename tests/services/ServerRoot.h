// A configuration server folder of a test's own: the sample's files and routes, plus documents,
// routes and promotion files the test adds.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "ConfigServer.h"

namespace services::testing {

class ServerRoot {
  public:
    // Copies the sample folder to `root` (which must not exist yet).
    explicit ServerRoot(std::filesystem::path root) : path(std::move(root)) {
        std::filesystem::copy(configserver::ConfigServer::SampleRoot(), path,
                              std::filesystem::copy_options::recursive);
    }

    // `document` answers the package `bundle`.
    ServerRoot& Route(const std::string& bundle, const std::string& documentName,
                      const std::string& document) {
        Write(path / "documents" / documentName, document);
        std::ofstream(path / "routes.txt", std::ios::app)
            << "\n"
            << bundle << "  *  *  " << documentName << "\n";
        return *this;
    }
    ServerRoot& Picture(const std::string& name, const std::string& bytes) {
        Write(path / "PromoImages" / name, bytes);
        return *this;
    }
    ServerRoot& Video(const std::string& name, const std::string& bytes) {
        Write(path / "PromoVideos" / name, bytes);
        return *this;
    }

    static void Write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path path;
};

// A document that switches the promotion on with the given placement, picture, video and
// bundle (names go in as they are: the caller keeps them free of XML markup).
inline std::string PromoDocument(const std::string& placement, const std::string& imageName,
                                 const std::string& videoName,
                                 const std::string& bundle = "com.example.waffles") {
    return "<AdNetwork><interstitialRateGameOver>3</interstitialRateGameOver>"
           "<showCrossPromo>1</showCrossPromo><crossPromoAdType>" +
           placement +
           "</crossPromoAdType><crossPromoGameName>Waffle Works</crossPromoGameName>"
           "<crossPromoGameBundle>" +
           bundle +
           "</crossPromoGameBundle><crossPromoGameIOSID>1</crossPromoGameIOSID>"
           "<isConsistent>1</isConsistent><crossPromoBannerImageName>" +
           imageName + "</crossPromoBannerImageName><promoVideoName>" + videoName +
           "</promoVideoName></AdNetwork>";
}

}  // namespace services::testing
