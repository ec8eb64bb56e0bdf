// The certificate and key the backend shows when it speaks TLS: the operator's own files, or a
// self-signed one made on first start and kept in the data folder. Clients pin its fingerprint
// (SHA-256 of the certificate), so a made-up certificate is as safe as a bought one.
#pragma once

#include <string>

namespace hb {

struct TlsIdentity {
    std::string certificatePem, keyPem;
    std::string fingerprint;  // "AB:CD:..." SHA-256 of the certificate's DER form

    // Reads the operator's PEM files; throws std::runtime_error when they cannot be used.
    static TlsIdentity fromFiles(const std::string& certificatePath, const std::string& keyPath);
    // <folder>/tls/{certificate,key}.pem, made (ECDSA P-256, ten years) when missing.
    static TlsIdentity loadOrCreate(const std::string& dataFolder, const std::string& hostName);
};

// The SHA-256 fingerprint of a PEM certificate, or empty when it is not one.
std::string certificateFingerprint(const std::string& certificatePem);

}  // namespace hb
