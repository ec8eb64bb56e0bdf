/*
 * Accepts sockets on a single io_context and gives each its own Connection, which loops from
 * reading a request to the handler, to writing the answer, and back to reading. A Connection has
 * no owner but the callbacks that hold it through shared_from_this, so it is destroyed once none
 * is left. Connection state and the open count have no locks and must be touched only on the
 * loop's thread; post() is the way in from other threads. The constructor already listens, but
 * nothing is served until run().
 */
#include "server/backend/http_server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <stdexcept>

#include "server/backend/http_request.h"

namespace hb {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {
// Joins the text without escaping it, so name and message must contain no quotes, backslashes or
// control characters. The callers here pass fixed literals.
std::string errorJson(int code, const char* name, const char* message) {
    return std::string("{\"error\":{\"code\":") + std::to_string(code) + ",\"name\":\"" + name +
           "\",\"message\":\"" + message + "\"}}";
}
}  // namespace

struct HttpServer::Impl {
    int open = 0;  // first, so that connections dropped with the loop can still count down
    Options options;
    // The hint of 1 tells Asio that a single thread will run this context. It is declared ahead of
    // the acceptor, which is built from it.
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    std::optional<asio::ssl::context> tls;  // set when the listener speaks TLS only
    Handler handler;

    // One connection over a plain or a TLS stream; the TLS one shakes hands first.
    template <class Stream>
    class Connection : public std::enable_shared_from_this<Connection<Stream>> {
      public:
        // The pack is empty for a plain stream and holds the TLS context for an encrypted one, so
        // one constructor serves both. Socket calls use the error_code forms because the peer may
        // already be gone; the address is then left empty.
        template <class... Tls>
        Connection(Impl& server, tcp::socket socket, Tls&... tls)
            : server_(server), stream_(std::move(socket), tls...) {
            beast::error_code ec;
            auto remote = socket_().remote_endpoint(ec);
            address_ = ec ? std::string() : remote.address().to_string();
            socket_().set_option(tcp::no_delay(true), ec);
            ++server_.open;
        }
        ~Connection() { --server_.open; }

        // Kept out of the constructor because shared_from_this works only once a shared_ptr owns
        // the object. The handshake gets its own deadline, so a silent peer can't hold a
        // connection open.
        void start() {
            if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
                read();
            } else {
                beast::get_lowest_layer(stream_).expires_after(
                    std::chrono::seconds(server_.options.idleSeconds));
                stream_.async_handshake(asio::ssl::stream_base::server,
                                        [self = this->shared_from_this()](beast::error_code ec) {
                                            if (ec) return self->close();
                                            self->read();
                                        });
            }
        }

        void read() {
            // A Beast parser reads one message only, so each request needs a fresh one. The limits
            // must be set again each time because they belong to the parser.
            parser_.emplace();
            configureRequestParser(*parser_, server_.options.maxBodyBytes);
            // The deadline covers the wait for a request and the reading of it together: at 60
            // seconds, a request not complete by then ends the connection.
            beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(server_.options.idleSeconds));
            http::async_read(
                stream_, buffer_, *parser_,
                [self = this->shared_from_this()](beast::error_code ec, size_t) { self->onRead(ec); });
        }

      private:
        void onRead(beast::error_code ec) {
            // The two size errors are told to the client, while other read errors just close the
            // connection.
            if (ec == http::error::body_limit) return fail(413, 1401, "RequestTooLarge", "body too large");
            if (ec == http::error::header_limit)
                return fail(431, 1401, "RequestTooLarge", "header too large");
            if (ec) return close();  // closed, timed out or unreadable: only this connection ends
            auto& request = parser_->get();
            keepAlive_ = request.keep_alive();
            HttpCall call = httpCallOf(request, address_);
            beast::get_lowest_layer(stream_)
                .expires_never();  // the answer may take a while (password hashing)
            // The answer callback keeps the connection alive until the handler answers.
            server_.handler(std::move(call), [self = this->shared_from_this()](HttpAnswer answer) {
                self->write(std::move(answer));
            });
        }

        void fail(int status, int code, const char* name, const char* message) {
            // The rest of the oversized request is still unread, and on a kept connection it would
            // be taken for the start of the next request.
            keepAlive_ = false;
            write({status, "application/json", errorJson(code, name, message)});
        }

        // Must run on the loop's thread and once per request, since the end of each write starts
        // the next read. A second answer to the same call would overlap with the first on the
        // stream.
        void write(HttpAnswer answer) {
            // async_write keeps only a reference to the message, so the completion callback holds
            // this shared_ptr to keep it alive until the write ends.
            auto response = std::make_shared<http::response<http::string_body>>(
                static_cast<http::status>(answer.status), 11);
            response->set(http::field::content_type, answer.contentType);
            response->set(http::field::cache_control, "no-store");
            response->keep_alive(keepAlive_);
            response->body() = std::move(answer.body);
            // Sets Content-Length from the body, so it must come after the body is in place.
            response->prepare_payload();
            beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(server_.options.idleSeconds));
            http::async_write(stream_, *response,
                              [self = this->shared_from_this(), response](beast::error_code ec, size_t) {
                                  if (ec || !self->keepAlive_) return self->close();
                                  self->read();
                              });
        }

        // Errors are ignored because the peer or an expired deadline may have closed the socket
        // already.
        void close() {
            beast::error_code ec;
            socket_().shutdown(tcp::socket::shutdown_both, ec);
            socket_().close(ec);
        }

        tcp::socket& socket_() { return beast::get_lowest_layer(stream_).socket(); }

        Impl& server_;
        Stream stream_;
        // Kept across requests: bytes read past the end of one request are the start of the next.
        beast::flat_buffer buffer_;
        std::optional<http::request_parser<http::string_body>> parser_;
        std::string address_;
        bool keepAlive_ = true;
    };

    // Keeps one accept pending and starts the next after each result, failed ones included. Only
    // an aborted accept ends the chain.
    void accept() {
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted) return;
            if (!ec) {
                // The count rises in the Connection constructor and falls in its destructor. With
                // a cap of 2 and two open, a third socket is accepted and closed at once.
                if (open >= options.maxConnections) {
                    beast::error_code ignored;
                    socket.close(ignored);  // over the cap: refuse rather than queue without bound
                } else if (tls) {
                    std::make_shared<Connection<beast::ssl_stream<beast::tcp_stream>>>(
                        *this, std::move(socket), *tls)
                        ->start();
                } else {
                    std::make_shared<Connection<beast::tcp_stream>>(*this, std::move(socket))->start();
                }
            }
            accept();
        });
    }
};

HttpServer::HttpServer(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    beast::error_code ec;
    // An empty certificate leaves tls unset, which is what makes accept() create plain
    // connections.
    if (!impl_->options.certificatePem.empty()) {
        auto& tls = impl_->tls.emplace(asio::ssl::context::tls_server);
        tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                        asio::ssl::context::no_tlsv1_1);
        const auto& o = impl_->options;
        tls.use_certificate_chain(asio::buffer(o.certificatePem), ec);
        if (!ec) tls.use_private_key(asio::buffer(o.keyPem), asio::ssl::context::pem, ec);
        if (ec) throw std::runtime_error("the TLS certificate or key cannot be used: " + ec.message());
    }
    auto address = asio::ip::make_address(impl_->options.address, ec);
    if (ec) throw std::runtime_error("not an address: " + impl_->options.address);
    tcp::endpoint endpoint(address, impl_->options.port);
    // Each step runs only if the one before succeeded, so ec still holds the first failure when it
    // is reported below.
    impl_->acceptor.open(endpoint.protocol(), ec);
    if (!ec) impl_->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) impl_->acceptor.bind(endpoint, ec);
    if (!ec) impl_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
        throw std::runtime_error("cannot listen on " + impl_->options.address + ":" +
                                 std::to_string(impl_->options.port) + ": " + ec.message());
    // Stands in until setHandler() is called, because calling an empty std::function would throw
    // inside the loop.
    impl_->handler = [](const HttpCall&, const Respond& respond) {
        respond({503, "application/json", "{}"});
    };
    impl_->accept();
}

// Defined here because the unique_ptr needs the complete Impl to delete it.
HttpServer::~HttpServer() = default;

void HttpServer::setHandler(Handler handler) {
    impl_->handler = std::move(handler);
}

// Asks the socket rather than the options, so port 0 yields the port the system chose.
uint16_t HttpServer::port() const {
    return impl_->acceptor.local_endpoint().port();
}

// The pending accept keeps the loop supplied with work, so an idle server doesn't return from
// here.
void HttpServer::run() {
    impl_->io.run();
}

// Doesn't wait for open requests: their callbacks stay in the io_context and are destroyed with
// it.
void HttpServer::stop() {
    impl_->io.stop();
}

// Always queues, even when called on the loop's own thread, so the work never runs inside this
// call.
void HttpServer::post(std::function<void()> work) {
    asio::post(impl_->io, std::move(work));
}

}  // namespace hb
