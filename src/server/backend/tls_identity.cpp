/*
 * Supplies the backend's certificate and key as PEM text together with a fingerprint, either from
 * two given files or from a self-signed pair. Both routes compute the fingerprint by parsing the
 * PEM text that is handed out, so the two agree. A generated pair is written to the data folder,
 * and later starts read it back through the same path as given files. OpenSSL objects sit in
 * owning pointers, so an exception on the way frees them.
 */
#include "server/backend/tls_identity.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "server/backend/secret_file.h"

namespace hb {

namespace {

// 315,360,000 seconds, which still fits a 32-bit long. Leap days are not counted, so the end falls
// a few days short of ten calendar years.
constexpr long kValidSeconds = 10L * 365 * 24 * 3600;

template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, decltype([](T* p) { Free(p); })>;
using Bio = Owned<BIO, BIO_free_all>;
using Cert = Owned<X509, X509_free>;
using PKey = Owned<EVP_PKEY, EVP_PKEY_free>;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The BIO reads straight from pem without copying it, so pem must outlive it. Text without a
// certificate gives null; of several certificates the first is taken.
Cert parseCertificate(const std::string& pem) {
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    return Cert(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

// The pointer leads into the BIO's own memory, so the bytes are copied out before the BIO is
// freed.
std::string drain(BIO* bio) {
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<size_t>(size));
}

TlsIdentity makeSelfSigned(const std::string& hostName) {
    PKey key(EVP_EC_gen("P-256"));
    Cert cert(X509_new());
    if (!key || !cert) throw std::runtime_error("cannot make a TLS key");
    // The field counts from zero: 2 means X.509 version 3.
    X509_set_version(cert.get(), 2);
    uint8_t serial[16];
    std::ifstream("/dev/urandom", std::ios::binary).read(reinterpret_cast<char*>(serial), sizeof serial);
    // With the top bit clear the serial needs no extra leading zero octet in DER and stays within
    // 16 octets: 0x9C becomes 0x1C.
    serial[0] &= 0x7F;
    Owned<BIGNUM, BN_free> bn(BN_bin2bn(serial, sizeof serial, nullptr));
    BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert.get()));
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidSeconds);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(hostName.c_str()), -1, -1, 0);
    // The issuer equals the subject, which makes the certificate self-issued. The signature covers
    // every field, so signing comes last.
    X509_set_issuer_name(cert.get(), name);
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
        throw std::runtime_error("cannot sign a certificate");

    TlsIdentity id;
    Bio certOut(BIO_new(BIO_s_mem())), keyOut(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(certOut.get(), cert.get());
    PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    id.certificatePem = drain(certOut.get());
    id.keyPem = drain(keyOut.get());
    return id;
}

}  // namespace

// Hashes the DER form, so line breaks in the PEM text do not matter. The 32 digest bytes give 64
// hex digits and 31 colons, 95 characters; a byte 0xAB is split into 0xA and 0xB and written "AB".
std::string certificateFingerprint(const std::string& certificatePem) {
    Cert cert = parseCertificate(certificatePem);
    if (!cert) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (X509_digest(cert.get(), EVP_sha256(), digest, &size) == 0) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned i = 0; i < size; ++i) {
        if (i) out += ':';
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

TlsIdentity TlsIdentity::fromFiles(const std::string& certificatePath, const std::string& keyPath) {
    TlsIdentity id{readFile(certificatePath), readFile(keyPath), {}};
    id.fingerprint = certificateFingerprint(id.certificatePem);
    if (id.fingerprint.empty()) throw std::runtime_error(certificatePath + " holds no PEM certificate");
    return id;
}

TlsIdentity TlsIdentity::loadOrCreate(const std::string& dataFolder, const std::string& hostName) {
    auto folder = std::filesystem::path(dataFolder) / "tls";
    auto certPath = (folder / "certificate.pem").string(), keyPath = (folder / "key.pem").string();
    // Both files must exist to be reused. If either is missing, a new pair goes to both paths and
    // the fingerprint changes for clients that pinned the old one.
    if (std::filesystem::exists(certPath) && std::filesystem::exists(keyPath))
        return fromFiles(certPath, keyPath);
    TlsIdentity id = makeSelfSigned(hostName);
    writePrivateFile(keyPath, id.keyPem);  // the key first: a certificate alone is never left
    writePrivateFile(certPath, id.certificatePem);
    id.fingerprint = certificateFingerprint(id.certificatePem);
    return id;
}

}  // namespace hb
