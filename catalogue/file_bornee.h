#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

// A queue between one producer thread and one consumer thread that holds at most a few
// elements: the producer waits while it is full, so a producer that runs ahead of its
// consumer never piles up memory. fermer() tells that nothing more will come; arreter()
// drops everything and releases both sides at once (a cancel, a failure).
template <typename T> class FileBornee {
public:
    explicit FileBornee(std::size_t capacite) : capacite_(capacite) {}
    FileBornee(const FileBornee &) = delete;
    FileBornee &operator=(const FileBornee &) = delete;

    // Waits for room, then appends. False, dropping the element, once the queue is stopped.
    bool deposer(T element) {
        std::unique_lock<std::mutex> verrou(mutex_);
        place_.wait(verrou, [this] { return arrete_ || elements_.size() < capacite_; });
        if (arrete_)
            return false;
        elements_.push_back(std::move(element));
        verrou.unlock();
        disponible_.notify_one();
        return true;
    }

    // No element will be deposited any more.
    void fermer() {
        {
            const std::lock_guard<std::mutex> verrou(mutex_);
            ferme_ = true;
        }
        disponible_.notify_all();
    }

    // Drops the elements waiting; both sides return at once from now on.
    void arreter() {
        {
            const std::lock_guard<std::mutex> verrou(mutex_);
            arrete_ = true;
            elements_.clear();
        }
        place_.notify_all();
        disponible_.notify_all();
    }

    enum class Prise {
        Element, // the first element was moved out
        Rien,    // none came within the delay
        Fin      // closed and emptied, or stopped
    };

    // Waits at most the delay for the first element; not at all for a delay of 0.
    Prise prendre(T &element, std::chrono::milliseconds delai) {
        std::unique_lock<std::mutex> verrou(mutex_);
        if (delai.count() > 0)
            disponible_.wait_for(verrou, delai,
                                 [this] { return arrete_ || ferme_ || !elements_.empty(); });
        return sortir(verrou, element);
    }

    // Waits as long as needed for the first element.
    Prise prendre(T &element) {
        std::unique_lock<std::mutex> verrou(mutex_);
        disponible_.wait(verrou, [this] { return arrete_ || ferme_ || !elements_.empty(); });
        return sortir(verrou, element);
    }

private:
    Prise sortir(std::unique_lock<std::mutex> &verrou, T &element) {
        if (arrete_)
            return Prise::Fin;
        if (elements_.empty())
            return ferme_ ? Prise::Fin : Prise::Rien;
        element = std::move(elements_.front());
        elements_.pop_front();
        verrou.unlock();
        place_.notify_one();
        return Prise::Element;
    }

    const std::size_t capacite_;
    std::mutex mutex_;
    std::condition_variable place_;
    std::condition_variable disponible_;
    std::deque<T> elements_;
    bool ferme_ = false;
    bool arrete_ = false;
};
