# bash completion for cartulane-cli                        -*- shell-script -*-

_cartulane_cli() {
    local cur prev words cword
    _init_completion || return

    local commandes="ajouter supprimer dossiers lister texte convertir rechercher doubles actualiser exporter statistiques"
    local avecValeur="--lecteur --nom --taille --date --taille-min --taille-max --depuis --jusqu-au"

    # The command is the first word that is not an option.
    local i commande=""
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} != -* ]]; then
            commande=${words[i]}
            break
        fi
    done
    if [[ -z $commande ]]; then
        COMPREPLY=($(compgen -W "$commandes aide --help --version" -- "$cur"))
        return
    fi

    local options="--help"
    case $commande in
        ajouter) options+=" --sans-sous-dossiers" ;;
        rechercher) options+=" --dossiers --les-deux --lecteur --generique --taille-min --taille-max --depuis --jusqu-au" ;;
        exporter) options+=" --lecteur" ;;
        doubles) options+=" --nom --taille --date --lecteur --tous" ;;
        actualiser) options+=" --sans-sous-dossiers" ;;
        aide)
            COMPREPLY=($(compgen -W "$commandes" -- "$cur"))
            return
            ;;
    esac

    # Which plain argument is being typed; after "--" every word is one.
    local j n=0 fin=0
    for ((j = i + 1; j < cword; j++)); do
        if ((fin)); then
            ((n++))
        elif [[ ${words[j]} == -- ]]; then
            fin=1
        elif [[ " $avecValeur " == *" ${words[j]} "* && ! ( ${words[j]} == --date && " ${words[*]} " == *" --tous "* ) ]]; then
            ((j++))
        elif [[ ${words[j]} != -* ]]; then
            ((n++))
        fi
    done
    if ((!fin)); then
        # The value of an option is free text.
        [[ " $avecValeur " == *" $prev "* && ! ( $prev == --date && " ${words[*]} " == *" --tous "* ) ]] && return
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$options" -- "$cur"))
            return
        fi
    fi

    case $commande,$n in
        convertir,0) _filedir ;;
        *,0) _filedir ctn ;;
        ajouter,2) _filedir -d ;;
        exporter,1) _filedir '@(csv|html|htm)' ;;
    esac
} &&
    complete -F _cartulane_cli cartulane-cli
