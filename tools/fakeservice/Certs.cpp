#include "Certs.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace fake {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

Key newKey() {
    Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    if (!key) throw std::runtime_error("key generation failed");
    return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) throw std::runtime_error("bad extension");
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for `name`, valid from `fromDays` to `toDays` relative to now, signed by the issuer (or itself).
Cert makeCert(EVP_PKEY* key, const std::string& name, bool isCa, long fromDays, long toDays, X509* issuer,
              EVP_PKEY* issuerKey, long serial) {
    Cert cert(X509_new(), &X509_free);
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), fromDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), toDays * 86400);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* subject = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()), -1,
                               -1, 0);
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (isCa) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        addExtension(cert.get(), signer, NID_subject_alt_name, ("DNS:" + name).c_str());
    }
    if (X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) == 0) throw std::runtime_error("sign failed");
    return cert;
}

void writePem(const std::string& path, X509* cert, EVP_PKEY* key) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) throw std::runtime_error("cannot write " + path);
    const bool ok = cert ? PEM_write_X509(file, cert) == 1
                         : PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(file);
    if (!ok) throw std::runtime_error("cannot write " + path);
}

void writePair(const std::string& folder, const std::string& base, X509* cert, EVP_PKEY* key) {
    writePem(folder + "/" + base + ".crt", cert, nullptr);
    writePem(folder + "/" + base + ".key", nullptr, key);
}

} // namespace

void writeCertificates(const std::string& folder) {
    Key caKey = newKey();
    Cert ca = makeCert(caKey.get(), "Vellora Test CA", true, -1, 3650, nullptr, nullptr, 1);
    Key otherKey = newKey();
    Cert otherCa = makeCert(otherKey.get(), "Unknown Test CA", true, -1, 3650, nullptr, nullptr, 2);

    Key key = newKey();
    Cert good = makeCert(key.get(), "localhost", false, -1, 825, ca.get(), caKey.get(), 10);
    Cert wrong = makeCert(key.get(), "wrong.example", false, -1, 825, ca.get(), caKey.get(), 11);
    Cert unknown = makeCert(key.get(), "localhost", false, -1, 825, otherCa.get(), otherKey.get(), 12);
    Cert expired = makeCert(key.get(), "localhost", false, -30, -1, ca.get(), caKey.get(), 13);

    writePem(folder + "/ca.pem", ca.get(), nullptr);
    writePair(folder, "localhost", good.get(), key.get());
    writePair(folder, "wronghost", wrong.get(), key.get());
    writePair(folder, "unknownca", unknown.get(), key.get());
    writePair(folder, "expired", expired.get(), key.get());
}

} // namespace fake
